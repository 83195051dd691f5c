#include "maintenance/Backup.h"

#include "maintenance/DatabaseReadLock.h"
#include "store/DataFolder.h"
#include "store/Database.h"
#include "store/DurableFile.h"
#include "store/Module7.h"
#include "store/Provisioner.h"
#include "store/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Backup
{

namespace
{

QString tr(const char *text)
{
    return QString::fromUtf8(text);
}

bool samePath(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

QString safetyCopyPath(const QString &folder, const QDateTime &now)
{
    const QString base
        = QStringLiteral("Pallora قبل از بازيابي %1 ساعت %2")
              .arg(Module7::ToPersianDateText(now.date(), 4), now.time().toString(QStringLiteral("h.mm.ss")));
    QString path = QDir(folder).filePath(base + QLatin1Char('.') + Extension);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(Extension));
    return path;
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
    return QStringLiteral("Pallora") + tr("در تاريخ") + date + tr(" ساعت)") + time + QStringLiteral(").") + Extension;
}

QString destinationProblem(const QString &path)
{
    const QFileInfo info(path);
    for (const QString &file : { Schema::MainFile, Schema::ThemeFile, Schema::ThemeBFile, Schema::LogoFile })
        if (samePath(path, DataFolder::path(file)))
            return tr("مقصد يکي از فايل هاي داده برنامه است (%1)").arg(file);
    if (info.exists() && !info.isFile())
        return tr("در اين مسير پوشه يا فايلي غير عادي هست");
    if (!QFileInfo(info.absolutePath()).isDir())
        return tr("پوشه %1 وجود ندارد").arg(DataFolder::displayPath(info.absolutePath()));
    return {};
}

ChunkedCopy::Result backupDatabase(const QString &destination, const ChunkedCopy::Options &options)
{
    ChunkedCopy::Result r;
    DatabaseReadLock lock(databasePath());
    if (!lock.isHeld()) {
        r.error = lock.error();
        return r;
    }
    return ChunkedCopy::copy(databasePath(), destination, options);
}

RestoreResult restoreDatabase(const QString &backupFile, const ChunkedCopy::Options &options, const QDateTime &now)
{
    RestoreResult r;
    const QString database = databasePath();
    if (!QFileInfo(backupFile).isFile()) {
        r.refused = true;
        r.error = tr("فايل %1 پيدا نشد").arg(DataFolder::displayPath(backupFile));
        return r;
    }

    // What a restore cut short by a crash left behind (restores never run
    // side by side: the program and the command line hold the folder's lock).
    const QDir folder = QFileInfo(database).absoluteDir();
    for (const QString &left : folder.entryList({ Schema::MainFile + QStringLiteral(".*.part") }, QDir::Files))
        QFile::remove(folder.filePath(left));

    // 1. The very bytes that will be put in place are checked.
    DurableFile incoming(database);
    if (!incoming.open(&r.error))
        return r;
    const ChunkedCopy::Result copied = ChunkedCopy::copyInto(backupFile, incoming, options);
    if (!copied.ok) {
        r.cancelled = copied.cancelled;
        r.error = copied.error;
        return r;
    }
    const QString problem = Provisioner::check(incoming.temporaryPath(), Schema::MainFile);
    for (const char *side : { "-journal", "-wal", "-shm" })
        QFile::remove(incoming.temporaryPath() + QLatin1String(side));
    if (!problem.isEmpty()) {
        r.refused = true;
        r.error = problem;
        return r;
    }

    // 2. No connection of the program may keep the old file.
    Database::closeAll();

    // 3. The current database is kept, whole and consistent.
    if (QFileInfo::exists(database)) {
        r.safetyCopy = safetyCopyPath(backupFolder(), now);
        ChunkedCopy::Result kept;
        {
            // A current file that is no database at all is kept as it is.
            DatabaseReadLock lock(database);
            if (lock.isHeld() || lock.notADatabase())
                kept = ChunkedCopy::copy(database, r.safetyCopy, options);
            else
                kept.error = lock.error();
        }
        if (!kept.ok) {
            r.cancelled = kept.cancelled;
            r.error = kept.error;
            r.safetyCopy.clear();
            return r;
        }
    }

    // 4. Side files of the replaced database must not be applied to the new one.
    for (const char *side : { "-journal", "-wal", "-shm" })
        QFile::remove(database + QLatin1String(side));
    if (!incoming.commit(&r.error))
        return r;
    r.ok = true;
    return r;
}

} // namespace Backup
