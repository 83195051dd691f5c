#pragma once

class QApplication;

// Application-wide look shared by the program and the GUI tests: right to
// left, Persian locale for input, the Persian faces.
namespace UiSetup
{
void apply(QApplication &app);
}
