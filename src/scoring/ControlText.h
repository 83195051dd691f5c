#pragma once

#include <QString>

class QWidget;

// Sets the text of the control of a window with this objectName: a label,
// a text box (one or more lines) or a button.  Returns false when the
// window has no such control.
bool setControlText(QWidget *window, const QString &objectName, const QString &text);
