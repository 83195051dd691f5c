// pallora: the desktop program.
#include "app/UiSetup.h"
#include "app/Prompts.h"
#include "store/Startup.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pallora"));
    QApplication::setOrganizationName(QStringLiteral("Pallora"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2").arg(PALLORA_VERSION_MAJOR).arg(PALLORA_VERSION_MINOR));
    UiSetup::apply(app);

    const Startup s = Startup::prepare(app.arguments(), QCoreApplication::applicationDirPath());
    if (!s.ok) {
        Prompts::message(nullptr, QMessageBox::Critical, QStringLiteral("Pallora"), s.message);
        return 1;
    }
    return 0;
}
