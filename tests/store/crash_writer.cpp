// Writes skin/skin.txt or the clinic logo in a data folder and kills itself
// at the moment the new content is on disk but has not yet replaced the
// file, as a power cut or a crash would.
//   crash_writer skin FOLDER NUMBER
//   crash_writer logo FOLDER PICTURE
#include "store/ClinicLogo.h"
#include "store/DurableFile.h"
#include "store/SkinTheme.h"

#include <QGuiApplication>
#include <QImage>
#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 64;
    DurableFile::setCommitHook([](const QString &path) {
        std::printf("committing %s\n", qPrintable(path));
        std::fflush(stdout);
        std::raise(SIGKILL);
        return true;
    });
    QString error;
    if (args[1] == QLatin1String("skin"))
        SkinTheme::writeCurrent(args[2], args[3].toInt(), &error);
    else if (args[1] == QLatin1String("logo"))
        ClinicLogo::save(args[2], QImage(args[3]), &error);
    std::printf("not interrupted: %s\n", qPrintable(error));
    return 1;
}
