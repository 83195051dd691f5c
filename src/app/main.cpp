// pallora: the desktop program.
#include "app/Frm1.h"
#include "app/OfficeCheck.h"
#include "app/Ravedizo.h"
#include "app/ScreenFit.h"
#include "app/UiSetup.h"

#include <QApplication>

namespace
{
// Ends the event loop once the watched window gets its first paint event.
class QuitOnFirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The quit is queued so that the paint now being delivered still completes before the loop
        // stops.
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        // Returning false lets the paint event reach the window as usual.
        return false;
    }
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // When this call reports that the program was started again with other scaling, this process
    // ends at once with status 0.
    if (ScreenFit::relaunchScaled(argv))
        return 0;
    QApplication::setApplicationName(QStringLiteral("Pallora"));
    QApplication::setOrganizationName(QStringLiteral("Pallora"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2").arg(PALLORA_VERSION_MAJOR).arg(PALLORA_VERSION_MINOR));
    UiSetup::apply(app);

    // Start either returns the main window, or no window together with the exit status the program
    // should end with.
    const Ravedizo::Started started
        = Ravedizo::Start(app.arguments(), QCoreApplication::applicationDirPath(), &OfficeCheck::docxHandlerPresent);
    if (!started.window)
        return started.status;
    Frm1 *main = started.window;
    // For timing the start-up (bench/run_startup_bench.sh): end once the
    // main window has been painted for the first time.
    if (app.arguments().contains(QStringLiteral("--exit-when-shown")))
        main->installEventFilter(new QuitOnFirstPaint(&app));
    return app.exec();
}
