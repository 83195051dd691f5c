/*
 * Decides whether a .docx handler exists, first by asking xdg-mime for the default application
 * and, when that gives nothing, by scanning desktop entries for a MimeType line that lists
 * DocxMimeType.
 */
#include "app/OfficeCheck.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace OfficeCheck
{

namespace
{
bool xdgMimeDefault()
{
    QProcess p;
    p.start(QStringLiteral("xdg-mime"), { QStringLiteral("query"), QStringLiteral("default"), DocxMimeType });
    // A missing xdg-mime fails to start and counts as no answer; one that hangs is killed after
    // five seconds.
    if (!p.waitForStarted(2000))
        return false;
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
        && !QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().isEmpty();
}

bool declaresDocx(const QString &desktopFile)
{
    QFile f(desktopFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (!line.startsWith(QLatin1String("MimeType=")))
            continue;
        // Skips the 9 characters of "MimeType=" and splits the rest on semicolons, dropping the
        // empty part after a trailing one.
        const QStringList types = line.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (types.contains(DocxMimeType))
            return true;
    }
    return false;
}
} // namespace

bool docxHandlerIn(const QStringList &applicationFolders)
{
    for (const QString &folder : applicationFolders) {
        QDirIterator it(folder, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            if (declaresDocx(it.next()))
                return true;
    }
    return false;
}

bool docxHandlerPresent()
{
    return xdgMimeDefault() || docxHandlerIn(QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation));
}

} // namespace OfficeCheck
