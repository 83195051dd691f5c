#pragma once

#include <QString>

class QWidget;

// Makes a chart window by its name: "Frm2" (bar profile), "frm3" (line
// profile) or "Frm4" (paired chart); nullptr for any other name.  The window
// reads the subject code and date back from scoringWindow, shows
// scoringWindow again when it closes, and deletes itself on closing (keep it
// in a QPointer).
namespace ChartWindows {
QWidget *create(const QString &name, QWidget *scoringWindow, QWidget *parent = nullptr);
}
