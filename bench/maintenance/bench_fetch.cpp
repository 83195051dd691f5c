// bench_fetch [--ca PEM] URL FILE [SHA256]: downloads URL (https) to FILE
// with the program's downloader (pieces of 1024 bytes, progress signals,
// temporary name, sync, rename; with SHA256, the checksum test) and exits 0
// when the download completed.  --ca: the authority of a local server's
// certificate, trusted besides the system's.
#include "maintenance/FileDownloader.h"

#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QList<QSslCertificate> trusted;
    if (args.size() > 2 && args[1] == QLatin1String("--ca")) {
        QFile pem(args[2]);
        if (pem.open(QIODevice::ReadOnly))
            trusted = QSslCertificate::fromData(pem.readAll());
        args.remove(1, 2);
    }
    if (args.size() != 3 && args.size() != 4) {
        QTextStream(stderr) << "usage: bench_fetch [--ca PEM] URL FILE [SHA256]\n";
        return 2;
    }
    FileDownloader d(nullptr, trusted);
    d.setExpectedSha256(args.value(3).toLatin1());
    int percent = 0;
    bool complete = false;
    QObject::connect(&d, &FileDownloader::DownloadProgress, [&](const QString &p) { percent = p.toInt(); });
    QObject::connect(&d, &FileDownloader::DowloadComplete, [&] { complete = true; });
    QObject::connect(&d, &FileDownloader::DownloadErrors, [](const QString &e) { QTextStream(stderr) << e << "\n"; });
    d.DownloadFile(args[1], args[2]);
    return complete && percent == 100 ? 0 : 1;
}
