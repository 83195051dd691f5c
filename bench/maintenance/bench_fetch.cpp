// bench_fetch URL FILE [SHA256]: downloads URL to FILE with the program's
// downloader (pieces of 1024 bytes, progress signals, temporary name, sync,
// rename; with SHA256, the checksum test) and exits 0 when the download
// completed.
#include "maintenance/FileDownloader.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && args.size() != 4) {
        QTextStream(stderr) << "usage: bench_fetch URL FILE [SHA256]\n";
        return 2;
    }
    FileDownloader d;
    d.setExpectedSha256(args.value(3).toLatin1());
    int percent = 0;
    bool complete = false;
    QObject::connect(&d, &FileDownloader::DownloadProgress, [&](const QString &p) { percent = p.toInt(); });
    QObject::connect(&d, &FileDownloader::DowloadComplete, [&] { complete = true; });
    QObject::connect(&d, &FileDownloader::DownloadErrors, [](const QString &e) { QTextStream(stderr) << e << "\n"; });
    d.DownloadFile(args[1], args[2]);
    return complete && percent == 100 ? 0 : 1;
}
