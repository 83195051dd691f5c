// pallora-cli: the program's data from the command line.
#include "cli/CliCommands.h"
#include "store/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // Commands that draw pages need fonts and painting: a graphical
    // application on the off-screen platform, so that no display is needed.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && CliCommands::needsGraphics(QString::fromLocal8Bit(argv[1]))) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
            // The folder the platform would fall back to, made here so that
            // it does not warn about it.
            const QByteArray dir = QFile::encodeName(QDir::tempPath()) + "/runtime-" + QByteArray::number(getuid());
            ::mkdir(dir.constData(), 0700);
            qputenv("XDG_RUNTIME_DIR", dir);
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Pallora"));
    QCoreApplication::setOrganizationName(QStringLiteral("Pallora"));
    // One language for every message of the run, from the locale; Qt's own
    // words in Persian too when its translations are installed.
    Language::setPersian(Language::persianLocale());
    QTranslator qtWords;
    if (Language::isPersian()
        && qtWords.load(QLocale(QLocale::Persian, QLocale::Iran), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtWords);
    return CliCommands::run(app->arguments());
}
