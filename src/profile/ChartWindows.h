#pragma once

#include <QString>
#include <functional>

class QWidget;

// Makes the chart windows by name: "Frm2" (bar profile), "frm3" (line
// profile) or "Frm4" (paired chart).
namespace ChartWindows
{

// A new window; nullptr for any other name.  The window reads the subject
// code and date back from scoringWindow, shows scoringWindow again when it
// closes, and deletes itself on closing.
QWidget *create(const QString &name, QWidget *scoringWindow, QWidget *parent = nullptr);

// For the scoring window: gives the window of that name that is open, or a
// new one once the previous one has been closed.
std::function<QWidget *(const QString &name)> factory(QWidget *scoringWindow);

} // namespace ChartWindows
