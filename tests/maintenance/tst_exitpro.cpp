/*
 * Tests the exit window that appears when a person leaves the main window. It checks the layout,
 * the alternating caption and the hover pictures, and what follows each way of confirming or
 * cancelling, with or without the backup box ticked. It also checks that the event loop keeps
 * running while only the exit window shows. init swaps the real program end for a handler that
 * only counts calls into m_ended, so a test can see that the program would end without it actually
 * quitting. cleanup deletes every leftover exit, backup and main window by object name and clears
 * the handler. leaveMainWindow, clickPicture and pointAt drive the windows through pointer moves
 * and clicks on the top-level window handle, so hover pictures react as they do for a person.
 */
#include "app/Frm1.h"
#include "maintenance/Frmbackup.h"
#include "maintenance/ProgramEnd.h"
#include "maintenance/exitpro.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// The exit window, reached from the main window as a person leaves it.
class TestExitWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout();
    void captionAlternates();
    void hoverShowsHighlightedPictures();
    void confirm_data();
    void confirm();
    void cancelBringsBackAFreshMainWindow_data();
    void cancelBringsBackAFreshMainWindow();
    void programRunsWhileTheExitWindowShows();
    void screenshot();

private:
    static QList<QWidget *> visibleWindows(const char *name);
    static exitpro *leaveMainWindow(const QString &how);
    static void clickPicture(exitpro *w, const char *normal, const char *highlighted);
    // The pointer moves over a control (through the window, as the system
    // delivers it: enter and leave events included).
    static void pointAt(QWidget *control, QPoint at = QPoint(-1, -1))
    {
        // The default argument is (-1, -1), so a negative x means no point was given and the
        // control's centre is used.
        if (at.x() < 0)
            at = control->rect().center();
        // Moves are sent to the top-level QWindow rather than to the widget, so Qt works out which
        // child lies under the pointer and sends it enter and leave events.
        QWindow *window = control->window()->windowHandle();
        // From the window's corner, so that there is a move to see.
        QTest::mouseMove(window, QPoint(2, 2));
        // mapTo turns the control-local point into window coordinates. For example, a 40x20 label
        // placed at (100, 50) has its centre (20, 10) sent as (120, 60).
        QTest::mouseMove(window, control->mapTo(control->window(), at));
    }

    // Counts program-end requests seen by the handler set in init; tests compare it with 0, 1 or 2
    // instead of letting the program quit.
    int m_ended = 0;
    // Owned by the test object; made in init and deleted in cleanup, so each test function starts
    // with a data folder of its own.
    TestDataFolder *m_data = nullptr;
};

void TestExitWindow::init()
{
    m_ended = 0;
    // The lambda captures this, which is why cleanup must set an empty handler before the test
    // object goes away.
    ProgramEnd::setHandler([this] { ++m_ended; });
    m_data = new TestDataFolder;
}

void TestExitWindow::cleanup()
{
    // The windows are held in QPointers before deleting. Deleting one window may destroy another
    // in the list; a QPointer to a window already gone reads null, and deleting null does nothing.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("exitpro") || w->objectName() == QLatin1String("Frmbackup")
            || w->objectName() == QLatin1String("Frm1"))
            windows << w;
    for (const QPointer<QWidget> &w : windows)
        delete w.data();
    // Clears the counting handler, so nothing later calls into a finished test.
    ProgramEnd::setHandler({});
    delete m_data;
}

// Only visible windows count. An exit window hidden after a backup was chosen, or a main window
// closed but not yet deleted, is not found.
QList<QWidget *> TestExitWindow::visibleWindows(const char *name)
{
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            found << w;
    return found;
}

// A main window as the program shows it, left by the exit button, Esc or
// its close box.
exitpro *TestExitWindow::leaveMainWindow(const QString &how)
{
    // Returns nullptr when the window never becomes exposed; callers turn that into a failure with
    // QVERIFY(w).
    Frm1 *main = Frm1::showNew();
    if (!QTest::qWaitForWindowExposed(main))
        return nullptr;
    main->activateWindow();
    // Any value other than "esc" or "close box", such as "button", clicks Command6, the main
    // window's exit button.
    if (how == QLatin1String("esc"))
        QTest::keyClick(main, Qt::Key_Escape);
    else if (how == QLatin1String("close box"))
        main->close();
    else
        QTest::mouseClick(main->findChild<QPushButton *>(QStringLiteral("Command6")), Qt::LeftButton);
    // Exactly one visible exit window must result; none, or two at once, gives nullptr.
    const QList<QWidget *> exits = visibleWindows("exitpro");
    return exits.size() == 1 ? qobject_cast<exitpro *>(exits[0]) : nullptr;
}

// Pointing at the normal picture swaps in the highlighted one, and the click goes to the
// highlighted picture, because hoverShowsHighlightedPictures shows that a normal picture takes no
// click.
void TestExitWindow::clickPicture(exitpro *w, const char *normal, const char *highlighted)
{
    auto *n = w->findChild<QLabel *>(QLatin1String(normal));
    auto *h = w->findChild<QLabel *>(QLatin1String(highlighted));
    pointAt(n);
    // QTRY_VERIFY keeps processing events and polling until the highlighted picture shows, failing
    // after its default timeout.
    QTRY_VERIFY(h->isVisible());
    QTest::mouseClick(h, Qt::LeftButton, {}, h->rect().center());
}

void TestExitWindow::layout()
{
    exitpro *w = leaveMainWindow(QStringLiteral("button"));
    QVERIFY(w);
    QVERIFY(w->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(w->windowType(), Qt::Tool); // not in the task bar
    QVERIFY(w->testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(w->size(), QSize(311, 203));
    QCOMPARE(w->pos(), QPoint(333, 100));
    auto *check = w->findChild<QCheckBox *>(QStringLiteral("Check1"));
    QCOMPARE(check->text(), QStringLiteral("تهيه نسخه پشتيبان"));
    QVERIFY(!check->isChecked());
    QCOMPARE(check->font().family(), QStringLiteral("B Nazanin"));
    for (const char *shown : { "k1", "c1" })
        QVERIFY2(w->findChild<QLabel *>(QLatin1String(shown))->isVisible(), shown);
    for (const char *hidden : { "k2", "c2" })
        QVERIFY2(!w->findChild<QLabel *>(QLatin1String(hidden))->isVisible(), hidden);
    // findChildren is recursive, and geometry() is in the parent's coordinates, so a nested child
    // is tested by its position within its own parent against the window's rectangle.
    for (QWidget *c : w->findChildren<QWidget *>())
        QVERIFY2(w->rect().contains(c->geometry()), qPrintable(c->objectName()));
}

// What the user sees: the check box's caption switching about every half
// second.
void TestExitWindow::captionAlternates()
{
    // Built with a do-nothing callable and never shown; its timers still run, so the caption can
    // be sampled without any window on screen.
    exitpro w([] {});
    auto *check = w.findChild<QCheckBox *>(QStringLiteral("Check1"));
    QStringList seen { check->text() };
    QElapsedTimer clock;
    clock.start();
    // Samples every 50 ms until five different captions in a row have been seen, which means four
    // changes, or until 5 s pass. At one change about every 500 ms, four changes take about 2 s.
    while (seen.size() < 5 && clock.elapsed() < 5000) {
        QTest::qWait(50);
        if (check->text() != seen.last())
            seen << check->text();
    }
    QCOMPARE(seen.size(), 5);
    // The starting caption is left out, and only the captions after each change are compared. The
    // two alternating texts differ, one beginning with a space, so exact strings matter.
    QCOMPARE(seen.mid(1), (QStringList { " تهيه نسخه پشتيبان", "پشتيبان گيري", " تهيه نسخه پشتيبان", "پشتيبان گيري" }));
    // About 2 s is expected; the 4500 ms bound leaves room for a slow machine while still catching
    // a caption that changes too rarely.
    QVERIFY2(clock.elapsed() < 4500, qPrintable(QString::number(clock.elapsed())));
    for (const char *t : { "Timer1", "Timer2", "Timer3" })
        QCOMPARE(w.findChild<QTimer *>(QLatin1String(t))->interval(), 500);
}

void TestExitWindow::hoverShowsHighlightedPictures()
{
    exitpro w([] {});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto label = [&](const char *n) { return w.findChild<QLabel *>(QLatin1String(n)); };
    // k1/k2 is the confirm pair and c1/c2 the cancel pair, as clickPicture is used in confirm and
    // cancelBringsBackAFreshMainWindow. Pointing at one normal picture swaps in its highlighted
    // one and leaves the other pair normal.
    pointAt(label("k1"));
    QTRY_VERIFY(label("k2")->isVisible());
    QVERIFY(!label("k1")->isVisible() && label("c1")->isVisible() && !label("c2")->isVisible());
    pointAt(label("c1"));
    QTRY_VERIFY(label("c2")->isVisible());
    QVERIFY(label("k1")->isVisible() && !label("k2")->isVisible());
    // A point 40 pixels down the middle of the window lies on neither picture, so both pairs must
    // go back to normal.
    pointAt(&w, QPoint(w.width() / 2, 40)); // the background
    QTRY_VERIFY(label("c1")->isVisible());
    QVERIFY(label("k1")->isVisible() && !label("k2")->isVisible() && !label("c2")->isVisible());
    QCOMPARE(m_ended, 0); // a normal picture takes no click
}

void TestExitWindow::confirm_data()
{
    QTest::addColumn<QString>("leave"); // how the main window is left
    QTest::addColumn<QString>("how"); // "picture", "esc"
    QTest::addColumn<bool>("ticked");
    // Each row pairs a way of leaving the main window with a way of confirming in the exit window,
    // and says whether the backup box is ticked first.
    QTest::newRow("unticked, confirm picture") << "button"
                                               << "picture" << false;
    QTest::newRow("unticked, Esc") << "esc"
                                   << "esc" << false;
    QTest::newRow("close box, then Esc") << "close box"
                                         << "esc" << false;
    QTest::newRow("ticked, confirm picture") << "button"
                                             << "picture" << true;
    // In the ticked rows, confirm ticks Check1 with a Space key press, as a keyboard user would.
    QTest::newRow("ticked with Space, Esc") << "button"
                                            << "esc" << true;
}

// Unticked: the program ends and no backup window opens.  Ticked: the
// backup window opens and the exit window only hides.
void TestExitWindow::confirm()
{
    QFETCH(QString, leave);
    QFETCH(QString, how);
    QFETCH(bool, ticked);
    exitpro *w = leaveMainWindow(leave);
    QVERIFY(w);
    // The exit window may delete itself once the program is told to end, so a QPointer is kept; it
    // reads null once the window is gone.
    QPointer<exitpro> guard(w);
    w->activateWindow();
    // Waits until the exit window is the active one, so the keyboard steps below act on it and not
    // on the main window.
    QTRY_VERIFY(w->isActiveWindow());
    if (ticked) {
        auto *check = w->findChild<QCheckBox *>(QStringLiteral("Check1"));
        check->setFocus();
        QTest::keyClick(check, Qt::Key_Space);
        QVERIFY(check->isChecked());
    }
    if (how == QLatin1String("esc"))
        QTest::keyClick(w, Qt::Key_Escape);
    else
        clickPicture(w, "k1", "k2");
    // With the box ticked, ending is left to the backup window, so no end request is made yet.
    QCOMPARE(m_ended, ticked ? 0 : 1);
    QCOMPARE(visibleWindows("Frmbackup").size(), ticked ? 1 : 0);
    // Ticked, the exit window stays alive but hidden behind the backup window. Unticked, it is
    // destroyed, possibly later through the event loop, hence the polling QTRY_VERIFY.
    if (ticked)
        QVERIFY(guard && !guard->isVisible());
    else
        QTRY_VERIFY(guard.isNull());
    // In every row the main window is no longer visible.
    QVERIFY(visibleWindows("Frm1").isEmpty());
}

// Cancel, or the "×" drawn in the title bar: a new main window, loaded
// afresh, that can be left again.
void TestExitWindow::cancelBringsBackAFreshMainWindow_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("cancel picture") << false;
    QTest::newRow("the × of the title bar") << true;
}

void TestExitWindow::cancelBringsBackAFreshMainWindow()
{
    QFETCH(bool, closeBox);
    exitpro *w = leaveMainWindow(QStringLiteral("button"));
    QVERIFY(w);
    QPointer<exitpro> guard(w);
    // The window is frameless and draws its own title bar, so its × is a tool button named
    // CloseBox.
    if (closeBox) {
        auto *box = w->findChild<QToolButton *>(QStringLiteral("CloseBox"));
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->text(), QStringLiteral("×"));
        // Where the title bar's left end is drawn.
        QVERIFY(box->geometry().contains(QPoint(10, 10)));
        QTest::mouseClick(box, Qt::LeftButton);
    } else {
        clickPicture(w, "c1", "c2");
    }
    // Both ways of cancelling destroy the exit window without asking the program to end.
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(m_ended, 0);
    const QList<QWidget *> mains = visibleWindows("Frm1");
    QCOMPARE(mains.size(), 1);
    // The new main window's Text3 field must read "2", as in a freshly loaded main window.
    QCOMPARE(mains[0]->findChild<QLineEdit *>(QStringLiteral("Text3"))->text(), QStringLiteral("2"));
    // Closing the new main window brings up an exit window again, so leaving can be repeated.
    mains[0]->close();
    QCOMPARE(visibleWindows("exitpro").size(), 1);
}

// The exit window alone keeps the program's event loop running (the main
// window closing is not the last window closing).
void TestExitWindow::programRunsWhileTheExitWindowShows()
{
    // The check is only meaningful with quit-on-last-window-closed switched on.
    QVERIFY(QApplication::quitOnLastWindowClosed());
    Frm1 *main = Frm1::showNew();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    // Fifty milliseconds after exec starts, the main window is closed. If that counted as the last
    // window closing, the loop would quit and exec would return 0, not 7.
    QTimer::singleShot(50, main, [main] { main->close(); });
    bool exitShown = false;
    // At 400 ms, records whether an exit window is showing and then leaves the loop with code 7.
    // The lambda captures exitShown by reference, which is safe because exec returns before the
    // function does.
    QTimer::singleShot(400, qApp, [&] {
        exitShown = visibleWindows("exitpro").size() == 1;
        QCoreApplication::exit(7);
    });
    // Only a loop still running at 400 ms can return 7.
    QCOMPARE(QApplication::exec(), 7);
    QVERIFY(exitShown);
}

// With PALLORA_SCREENSHOT_DIR set, a picture of the exit window with the
// pointer over the confirm picture.
void TestExitWindow::screenshot()
{
    // Skipped unless the environment variable names a folder; the image is written there as
    // exitpro.png.
    const QString folder = qEnvironmentVariable("PALLORA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("PALLORA_SCREENSHOT_DIR not set");
    exitpro w([] {});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The pointer rests on the confirm picture, so the grab shows its highlighted form.
    pointAt(w.findChild<QLabel *>(QStringLiteral("k1")));
    QTRY_VERIFY(w.findChild<QLabel *>(QStringLiteral("k2"))->isVisible());
    QVERIFY(w.grab().save(folder + QStringLiteral("/exitpro.png")));
}

PALLORA_GUI_TEST_MAIN(TestExitWindow)
#include "tst_exitpro.moc"
