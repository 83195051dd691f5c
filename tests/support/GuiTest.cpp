#include "support/GuiTest.h"

#include "app/UiSetup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>

namespace GuiTest
{

void setUp(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("PalloraTest"));
    UiSetup::apply(app);
}

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Key_unknown with the character as its text: the receiver reads the text, so characters
        // with no key code of their own, such as Persian letters, still arrive as typed.
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, c, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, c, Qt::NoModifier);
    }
}

QString markupText(const QString &folder)
{
    // A pure 255,0,0 fill, because showsMarkupPicture looks for that exact colour; changing the
    // fill breaks the check.
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    const QString picture = folder + QStringLiteral("/red.png");
    red.save(picture);
    return QStringLiteral("<h1>سرتيتر</h1><img src=\"%1\" width=\"40\" height=\"40\">").arg(picture);
}

bool showsMarkupPicture(QWidget *widget)
{
    // Scans every pixel of a fresh rendering and returns at the first exact pure-red match; a
    // widget that shows the markup as plain text never paints that colour.
    const QImage shown = widget->grab().toImage();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) == qRgb(255, 0, 0))
                return true;
    return false;
}

QWidget *findTopLevel(const QString &objectName)
{
    // Returns the first visible match; hidden windows of the same name are passed over.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == objectName && top->isVisible())
            return top;
    return nullptr;
}

void closeWindows(const QString &objectName)
{
    // Hidden windows of the name are deleted as well as visible ones.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == objectName)
            delete top;
}

void whenDialogShows(std::function<void(QDialog *)> action, int timeoutMs)
{
    // Parented to the application so it outlives this call; it deletes itself once it either runs
    // the action or gives up.
    auto *poll = new QTimer(qApp);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    // Waits until the active modal widget is a visible QDialog and its native window also has
    // focus, so keys the action sends reach the dialog and not the window beneath it.
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, waited, action, timeoutMs] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible() && QGuiApplication::focusWindow() == dialog->windowHandle()) {
            poll->deleteLater();
            poll->stop();
            action(dialog);
        } else if (waited->elapsed() > timeoutMs) {
            poll->deleteLater();
            poll->stop();
            qWarning("whenDialogShows: no dialog showed");
        }
    });
    // The check runs only from an event loop, so the caller must afterwards run the code that
    // opens the dialog.
    poll->start(10);
}

void clickButton(QDialog *box, QMessageBox::StandardButton which)
{
    auto *mb = qobject_cast<QMessageBox *>(box);
    // Only a QMessageBox has standard buttons; any other dialog, or a box without that button,
    // gets a warning and no click.
    QAbstractButton *b = mb ? mb->button(which) : nullptr;
    if (!b) {
        qWarning("clickButton: no such button");
        return;
    }
    QTest::mouseClick(b, Qt::LeftButton);
}

Typist::Typist(QList<Stroke> strokes, QObject *parent)
    : QObject(parent)
    , m_strokes(std::move(strokes))
{
}

QList<Typist::Stroke> Typist::strokes(const QString &text)
{
    QList<Stroke> out;
    for (const QChar c : text) {
        const bool ascii = c.unicode() >= 0x20 && c.unicode() < 0x7f;
        // Printable ASCII maps to the key code of its upper-case form, since Qt's letter keys use
        // that code: 'a' (0x61) becomes 0x41, Qt::Key_A, with text "a". Other characters get
        // Key_unknown and carry only their text.
        out << Stroke { ascii ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown, QString(c) };
    }
    return out;
}

void Typist::start()
{
    // A zero-interval timer fires once per pass of whichever event loop is running, including the
    // loops of modal boxes, so strokes keep flowing while a box shows.
    m_timer = startTimer(0);
}

void Typist::timerEvent(QTimerEvent *)
{
    if (done()) {
        killTimer(m_timer);
        return;
    }
    if (beforeStroke)
        beforeStroke();
    // The index advances before the focus check, so a stroke sent while no window has focus is
    // counted and dropped, never retried.
    const Stroke s = m_strokes[m_next++];
    QPointer<QWindow> target = QGuiApplication::focusWindow();
    if (!target) {
        ++m_unfocused;
        return;
    }
    // Sent to the focused QWindow rather than a widget, so whatever holds the keyboard at this
    // moment receives it.
    QTest::sendKeyEvent(QTest::Press, target, s.key, s.text, Qt::NoModifier);
    if (target) // the press may have closed it
        QTest::sendKeyEvent(QTest::Release, target, s.key, s.text, Qt::NoModifier);
}

} // namespace GuiTest
