#include "app/ScreenFit.h"

#include "store/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace ScreenFit
{

namespace
{
// The largest window in twips (the line profile is the tallest, the test
// session the widest), and what the window manager adds around it.
constexpr int LargestWidth = 10965, LargestHeight = 9405;
constexpr int TitleBar = 32, Border = 4;

const char *SavedFactor = "PALLORA_USER_SCALE_FACTOR";

QRect availableFor(const QWidget *w)
{
    QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

class Placement : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            const Qt::WindowType type = w->windowType();
            if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog)) {
                keepOnScreen(w);
                // The real frame is known once the window manager framed it.
                QTimer::singleShot(0, w, [w] { keepOnScreen(w); });
            }
        }
        return false;
    }
};
} // namespace

QSize neededRoom()
{
    return { Twips::toPx(LargestWidth) + 2 * Border, Twips::toPx(LargestHeight) + TitleBar + Border };
}

double factor(const QSize &available)
{
    if (available.isEmpty())
        return 1.0;
    const QSize need = neededRoom();
    return std::min({ 1.0, double(available.width()) / need.width(), double(available.height()) / need.height() });
}

bool relaunchScaled(char **argv)
{
    if (qEnvironmentVariableIsSet(SavedFactor))
        return false; // this is the scaled program
    QScreen *screen = QGuiApplication::primaryScreen();
    const double f = screen ? factor(screen->availableGeometry().size()) : 1.0;
    if (f >= 1.0)
        return false;
    const QByteArray user = qgetenv("QT_SCALE_FACTOR");
    bool ok = false;
    const double base = user.toDouble(&ok);
    qputenv(SavedFactor, user.isNull() ? QByteArray("-") : user);
    // A little under the exact factor, so that rounding never leaves a
    // pixel row outside.
    qputenv("QT_SCALE_FACTOR", QByteArray::number((ok && base > 0 ? base : 1.0) * f * 0.995, 'f', 4));
    const QString program = QCoreApplication::applicationFilePath();
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(program);
    ::execv(path.constData(), argv);
    // Could not start again: go on unscaled.
    return false;
#else
    Q_UNUSED(argv);
    return QProcess::startDetached(program, QCoreApplication::arguments().mid(1));
#endif
}

void install(QApplication &app)
{
    if (qEnvironmentVariableIsSet(SavedFactor)) {
        const QByteArray user = qgetenv(SavedFactor);
        if (user == "-")
            qunsetenv("QT_SCALE_FACTOR");
        else
            qputenv("QT_SCALE_FACTOR", user);
        qunsetenv(SavedFactor);
    }
    app.installEventFilter(new Placement(&app));
}

void keepOnScreen(QWidget *window)
{
    const QRect avail = availableFor(window);
    if (avail.isEmpty())
        return;
    // Before the window manager framed the window its title bar is not
    // counted yet: at least a usual title bar's height is kept free above.
    const QRect inner = window->geometry();
    QRect frame = window->frameGeometry();
    frame.setTop(qMin(frame.top(), inner.top() - TitleBar));
    QPoint shift;
    if (frame.right() > avail.right())
        shift.rx() = avail.right() - frame.right();
    if (frame.left() + shift.x() < avail.left())
        shift.rx() = avail.left() - frame.left();
    if (frame.bottom() > avail.bottom())
        shift.ry() = avail.bottom() - frame.bottom();
    if (frame.top() + shift.y() < avail.top())
        shift.ry() = avail.top() - frame.top();
    if (!shift.isNull())
        window->move(window->pos() + shift);
}

} // namespace ScreenFit
