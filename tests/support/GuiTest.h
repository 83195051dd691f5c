#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>

class QDialog;
class QWidget;

// GUI tests run offscreen, right to left, with a fixed locale and font.
namespace GuiTest
{
void setUp(QApplication &app);

// Types text into the focused widget one key event per character
// (QTest::keyClicks cannot send Persian characters).
void typeText(QWidget *widget, const QString &text);

// Stored or imported text that a window would show as markup if it read it
// so: a heading and a local picture (a red square, written into folder).
QString markupText(const QString &folder);
// Whether the widget, as painted now, shows any of that picture.
bool showsMarkupPicture(QWidget *widget);

// The visible top-level window of that name, or null.
QWidget *findTopLevel(const QString &objectName);

// Deletes the top-level windows of that name that are open (windows a test
// led to, such as the exit window after leaving the main window).
void closeWindows(const QString &objectName);

// Runs action on the next modal dialog once it shows and has the keyboard,
// as a person answering it would (for real message and input boxes, no
// stand-in).  Fails the test when none shows within timeoutMs.
void whenDialogShows(std::function<void(QDialog *)> action, int timeoutMs = 5000);

// Runs action on the next window of type T (a dialog, a message box, a
// file dialog) once it is the active modal window, whatever else shows
// before it; warns when none shows within timeoutMs.
template <class T> void whenShown(std::function<void(T *)> action, int timeoutMs = 5000)
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, action, timeoutMs, waited = 0]() mutable {
        auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
        const bool shown = w && w->isVisible();
        if (!shown && (waited += poll->interval()) < timeoutMs)
            return;
        poll->stop();
        poll->deleteLater();
        if (shown)
            action(w);
        else
            qWarning("whenShown: no %s showed", T::staticMetaObject.className());
    });
    poll->start(10);
}

// Presses the button of a message box with the given role or standard
// button, as a mouse click.
void clickButton(QDialog *box, QMessageBox::StandardButton which);

// A fast typist: sends one key stroke per turn of the event loop, without
// waiting for anything, to whichever window has the keyboard at that moment
// (as a real keyboard does).  Message boxes that open meanwhile run their own
// event loops, so strokes keep arriving while they show; a box that takes
// the keyboard receives them.
class Typist : public QObject
{
public:
    struct Stroke {
        Qt::Key key;
        QString text;
    };
    explicit Typist(QList<Stroke> strokes, QObject *parent = nullptr);
    // Characters of text, each its own stroke.
    static QList<Stroke> strokes(const QString &text);

    void start();
    // Called before each stroke is sent (e.g. to see what shows meanwhile).
    std::function<void()> beforeStroke;
    bool done() const { return m_next >= m_strokes.size(); }
    // Strokes sent while no window of the program had the keyboard.
    int unfocused() const { return m_unfocused; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QList<Stroke> m_strokes;
    int m_next = 0;
    int m_unfocused = 0;
    int m_timer = 0;
};
} // namespace GuiTest

#define PALLORA_GUI_TEST_MAIN(TestObject)                                                                              \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        GuiTest::setUp(app);                                                                                           \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
