#include "maintenance/Backup.h"

#include "app/InstanceLock.h"
#include "app/VendorLinks.h"
#include "maintenance/DatabaseReadLock.h"
#include "maintenance/RecordTables.h"
#include "store/ClinicLogo.h"
#include "store/DataFolder.h"
#include "store/Database.h"
#include "store/DurableFile.h"
#include "store/Language.h"
#include "store/RecordSwap.h"
#include "store/Schema.h"

#include <QDir>
#include <QFileInfo>

namespace Backup
{

namespace
{

QString tr(const char *text)
{
    return QString::fromUtf8(text);
}

// A path as the system would reach it: links and ".." resolved as far as the
// path exists.
QString resolved(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    return parent.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : QDir(parent).filePath(info.fileName());
}

bool isWithin(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

QString databasePath()
{
    return DataFolder::path(Schema::MainFile);
}

QString backupFolder()
{
    const QString folder = DataFolder::path(FolderName);
    DurableFile::makeFolder(folder);
    return folder;
}

QString defaultFileName(const QString &date, const QString &time)
{
    return tr("پالورا در تاريخ ") + date + tr(" ساعت (") + time + QStringLiteral(").") + Extension;
}

QString destinationProblem(const QString &path)
{
    const QString target = resolved(path);
    const QString data = resolved(DataFolder::current());
    // The data folder's own files, their journals, and its folders but Back.
    QStringList own { ClinicLogo::FileName, InstanceLock::FileName, VendorLinks::FileName };
    for (const QString &file : { Schema::MainFile, Schema::ThemeFile, Schema::ThemeBFile, Schema::LogoFile })
        for (const QString &side :
            { QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm") })
            own << file + side;
    if (QFileInfo(target).absolutePath() == data) {
        const QString name = QFileInfo(target).fileName();
        if (own.contains(name) || name.startsWith(QLatin1String("DBpalor.mdb-mj")))
            return Language::pick(QStringLiteral("مقصد يکي از فايل هاي داده برنامه است (%1)"),
                QStringLiteral("the destination is one of the program's data files (%1)"))
                .arg(name);
    }
    if (isWithin(target, data) && target != data) {
        const QString top = QDir(data).relativeFilePath(target).section(QLatin1Char('/'), 0, 0);
        if (QFileInfo(target).absolutePath() != data
            && (top == QLatin1String("skin") || top.startsWith(QLatin1String(".restore-"))))
            return Language::pick(QStringLiteral("مقصد در پوشه %1 از پوشه داده هاي برنامه است"),
                QStringLiteral("the destination is in the folder %1 of the program's data folder"))
                .arg(top);
    }
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return Language::pick(QStringLiteral("در اين مسير پوشه يا فايلي غير عادي هست"),
            QStringLiteral("there is a folder or a special file at this path"));
    if (!QFileInfo(info.absolutePath()).isDir())
        return Language::pick(QStringLiteral("پوشه %1 وجود ندارد"), QStringLiteral("the folder %1 does not exist"))
            .arg(DataFolder::displayPath(info.absolutePath()));
    return {};
}

ChunkedCopy::Result backUpRecord(const QString &destination, const ChunkedCopy::Options &options)
{
    ChunkedCopy::Result r;
    const QString folder = DataFolder::current();
    // A restore that a crash cut short is finished first: a backup holds
    // files that belong together.
    if (!RecordSwap::finishPending(folder, &r.error))
        return r;
    DurableFile out(destination);
    if (!out.open(&r.error))
        return r;
    {
        // One read transaction over the three files holds every writer off
        // while the database is copied and the other tables are added from
        // the two others: one state of all three.
        DatabaseReadLock lock(databasePath(),
            { { QStringLiteral("themeb"), DataFolder::path(Schema::ThemeBFile) },
                { QStringLiteral("theme"), DataFolder::path(Schema::ThemeFile) } });
        if (!lock.isHeld()) {
            r.error = lock.error();
            return r;
        }
        r = ChunkedCopy::copyInto(databasePath(), out, options);
        // The engine adds the record's tables and syncs the whole file.
        r.ok = r.ok && out.handOver(&r.error) && RecordTables::add(out.temporaryPath(), folder, &r.error);
    }
    r.ok = r.ok && out.commit(&r.error);
    return r;
}

QString setAsideReport(const RestoreResult &r)
{
    if (r.setAside == 0)
        return {};
    // The folder and the name on lines of their own, each read left to right.
    const QFileInfo file(r.setAsideFile);
    return tr("%1 تفسير ذخيره شده که کد آن در اطلاعات بازيابي شده به همان آزمودني تعلق نداشت کنار گذاشته شد. اين "
              "تفسيرها در اين فايل از پوشه نسخه هاي پشتيبان است:\n%2\n%3")
        .arg(r.setAside)
        .arg(DataFolder::displayPath(file.absolutePath()), DataFolder::displayPath(file.fileName()));
}

} // namespace Backup
