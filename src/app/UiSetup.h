#pragma once

class QApplication;

// Application-wide look shared by the program and the GUI tests: right to
// left, Persian locale for input, Qt's own words in Persian, the Persian
// faces.
namespace UiSetup
{
void apply(QApplication &app);
}
