// pallora: the desktop program.
#include "app/Frm1.h"
#include "app/InstanceLock.h"
#include "app/OfficeCheck.h"
#include "app/Prompts.h"
#include "app/Ravedizo.h"
#include "app/ScreenFit.h"
#include "app/UiSetup.h"
#include "store/DataFolder.h"
#include "store/DurableFile.h"
#include "store/Startup.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

namespace
{
class QuitOnFirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return false;
    }
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (ScreenFit::relaunchScaled(argv))
        return 0;
    QApplication::setApplicationName(QStringLiteral("Pallora"));
    QApplication::setOrganizationName(QStringLiteral("Pallora"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2").arg(PALLORA_VERSION_MAJOR).arg(PALLORA_VERSION_MINOR));
    UiSetup::apply(app);

    // A second program on the same data folder must not touch it, not even
    // to provision it: the lock comes first.
    const QString folder
        = DataFolder::resolve(DataFolder::fromArguments(app.arguments()), QCoreApplication::applicationDirPath());
    DurableFile::makeFolder(folder);
    DataFolder::setCurrent(folder);
    if (!InstanceLock::acquire(folder)) {
        Ravedizo::Main({}); // shows the refusal
        return 0;
    }

    const Startup s = Startup::prepare(app.arguments(), QCoreApplication::applicationDirPath());
    if (!s.ok) {
        Prompts::message(nullptr, QMessageBox::Critical, QStringLiteral("Pallora"), s.message);
        return 1;
    }
    Frm1 *main = Ravedizo::Main(&OfficeCheck::docxHandlerPresent);
    if (!main)
        return 0;
    // For timing the start-up (bench/run_startup_bench.sh): end once the
    // main window has been painted for the first time.
    if (app.arguments().contains(QStringLiteral("--exit-when-shown")))
        main->installEventFilter(new QuitOnFirstPaint(&app));
    return app.exec();
}
