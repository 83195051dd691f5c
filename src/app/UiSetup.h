#pragma once

class QApplication;

// Application-wide look and keys shared by the program and the GUI tests:
// right to left, Persian locale for input, Qt's own words in Persian, the
// Persian faces, Esc on an open list closing only the list.
namespace UiSetup
{
void apply(QApplication &app);
}
