#pragma once

#include <QSize>

class QApplication;
class QWidget;

// The windows are laid out in twips for a 96-dpi screen.  On a smaller
// screen (a 1366 × 768 laptop at 125 % leaves about 1093 × 582 points) the
// largest of them would reach below the screen's edge, so the whole program
// is drawn proportionally smaller: the factor goes to Qt's own scaling,
// which scales every window, font and picture alike.  Windows are also kept
// inside the screen's available area when they show.
namespace ScreenFit
{

// The room the largest window needs, its title bar and frame included, in
// pixels at 96 dpi.
QSize neededRoom();

// The scale (at most 1) at which neededRoom() fits into available.
double factor(const QSize &available);

// Right after the QApplication exists: when the largest window would not
// fit the primary screen, starts the program again (once) scaled by
// factor(), on top of any scaling the user set.  Returns true when the
// caller is to end at once (the scaled program runs in its place); on a
// screen that is large enough it does nothing and costs nothing.
bool relaunchScaled(char **argv);

// After relaunchScaled(): restores the environment for programs we start,
// and keeps every window inside its screen's available area.
void install(QApplication &app);

// Moves window so that its frame lies inside the available area of its
// screen (as far as it can), keeping it where it is when it already does.
void keepOnScreen(QWidget *window);

} // namespace ScreenFit
