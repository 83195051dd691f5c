#pragma once

class QApplication;

// Esc pressed while a drop-down list or a completer is open closes that
// list, and nothing else.  (Qt hides such a list while it offers the key to
// the shortcuts, and the window beneath would then take the same key as its
// own Esc: the main window would leave, the code lookup close, a dialog
// cancel.)  Installed on the application by UiSetup::apply.
namespace PopupEscape
{
void install(QApplication &app);
}
