// Backup::restoreRecord: a backup put in place of the clinic's record.
#include "maintenance/Backup.h"
#include "maintenance/DatabaseReadLock.h"
#include "maintenance/RecordTables.h"
#include "store/ClinicLogo.h"
#include "store/DataFolder.h"
#include "store/Database.h"
#include "store/DurableFile.h"
#include "store/Language.h"
#include "store/Module7.h"
#include "store/Provisioner.h"
#include "store/RecordSwap.h"
#include "store/Schema.h"
#include "store/SchemaCatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace Backup
{

namespace
{

QString tr(const char *text)
{
    return QString::fromUtf8(text);
}

// Who a subject is: first and last name, registration date and time.
using Identities = QHash<QString, QStringList>; // by code, the first IDE row of each

Identities identities(const QString &path)
{
    Identities out;
    if (!QFileInfo(path).isFile())
        return out;
    Database::withOwnConnection(
        path, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"), [&](QSqlDatabase &db) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT Code, FName, LName, Date, Time FROM IDE ORDER BY rowid")))
                return;
            while (q.next()) {
                const QString code = q.value(0).toString();
                if (!out.contains(code))
                    out.insert(code,
                        { q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString() });
            }
        });
    return out;
}

// One restore, step by step.  Everything is staged in this process's staging
// folder; nothing in the data folder changes before RecordSwap::commit.
class Restore
{
public:
    Restore(const ChunkedCopy::Options &options, const QDateTime &now)
        : m_options(options)
        , m_now(now)
        , m_folder(DataFolder::current())
    {
    }
    ~Restore()
    {
        if (!m_committed)
            RecordSwap::discard(m_folder);
    }

    RestoreResult run(const QString &backupFile);

private:
    bool refuse(const QString &why)
    {
        r.refused = true;
        r.error = why;
        return false;
    }
    bool copied(const ChunkedCopy::Result &c)
    {
        r.cancelled = c.cancelled;
        if (!c.ok)
            r.error = c.error;
        return c.ok;
    }
    QString staged(const QString &file) const { return QDir(m_staging).filePath(file); }
    QString current(const QString &file) const { return QDir(m_folder).filePath(file); }

    bool stageBackup(const QString &backupFile);
    bool stageCurrent(const QString &file);
    bool stageWholeRecord();
    bool stageKeptInterpretations();
    bool keepSafetyCopies();
    bool writeSetAside();

    RestoreResult r;
    ChunkedCopy::Options m_options;
    QDateTime m_now;
    QString m_folder, m_staging, m_backupName;
    QList<RecordSwap::Change> m_changes;
    struct SetAside {
        QString code, comment;
        QStringList identity;
    };
    QList<SetAside> m_setAside;
    bool m_committed = false;
};

RestoreResult Restore::run(const QString &backupFile)
{
    m_backupName = QFileInfo(backupFile).fileName();
    if (!QFileInfo(backupFile).isFile()) {
        refuse(Language::pick(QStringLiteral("فايل %1 پيدا نشد"), QStringLiteral("the file %1 was not found"))
                   .arg(DataFolder::displayPath(backupFile)));
        return r;
    }
    // Finished first: a restore cut short by a crash, and whatever it left.
    if (!RecordSwap::finishPending(m_folder, &r.error))
        return r;
    // Before anything is copied: a file longer or shorter than the database
    // it holds, or no database at all, is refused at once.
    if (const QString why = SchemaCatalog::checkHeader(backupFile, SchemaCatalog::Length::Exact); !why.isEmpty()) {
        refuse(why);
        return r;
    }
    m_staging = RecordSwap::stagingFolder(m_folder, &r.error);
    if (m_staging.isEmpty() || !stageBackup(backupFile))
        return r;
    // No connection of the program may keep the files that are replaced.
    Database::closeAll();
    if (!(r.wholeRecord ? stageWholeRecord() : stageKeptInterpretations()))
        return r;
    if (const QString why = Provisioner::check(staged(Schema::MainFile), Schema::MainFile, Provisioner::Depth::Quick);
        !why.isEmpty()) {
        refuse(why);
        return r;
    }
    m_changes.prepend({ Schema::MainFile, false });
    if (!keepSafetyCopies() || !writeSetAside())
        return r;
    if (!RecordSwap::commit(m_folder, m_changes, &r.error))
        return r;
    m_committed = true;
    r.ok = true;
    return r;
}

// The backup copied into the staging folder and checked there: the very
// bytes that will be put in place.
bool Restore::stageBackup(const QString &backupFile)
{
    const QString copy = staged(Schema::MainFile);
    if (!copied(ChunkedCopy::copy(backupFile, copy, m_options)))
        return false;
    r.wholeRecord = RecordTables::isWholeRecord(copy);
    const QString kind = r.wholeRecord ? SchemaCatalog::RecordBackup : Schema::MainFile;
    if (const QString why = Provisioner::check(copy, kind, Provisioner::Depth::Full); !why.isEmpty())
        return refuse(why);
    // A backup in write-ahead-log mode (with nothing in a -wal file, or it
    // was refused) goes back to the rollback journal of the data files.
    bool converted = false;
    Database::withOwnConnection(copy, {}, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        converted = q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) && q.next()
            && q.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0;
    });
    if (!converted)
        return refuse(Language::pick(QStringLiteral("فايل به حالت فايلهاي اين برنامه برنمي گردد"),
            QStringLiteral("the file cannot be brought back to the form of this program's files")));
    return true;
}

// A copy of one of the current files to change in the staging folder; a
// file that is missing or unusable is made anew (the replaced one is kept in
// Back all the same).
bool Restore::stageCurrent(const QString &file)
{
    const QString path = current(file);
    if (QFileInfo::exists(path) && Provisioner::check(path, file, Provisioner::Depth::Quick).isEmpty()) {
        DatabaseReadLock lock(path);
        if (!lock.isHeld()) {
            r.error = lock.error();
            return false;
        }
        return copied(ChunkedCopy::copy(path, staged(file), m_options));
    }
    return Provisioner::build(staged(file), file, &r.error);
}

// A whole-record backup: its interpretations, clinic row and logo replace
// the current ones.
bool Restore::stageWholeRecord()
{
    const QString backup = staged(Schema::MainFile);
    for (const auto &[file, table] :
        { std::pair { Schema::ThemeBFile, Schema::TafSave }, std::pair { Schema::ThemeFile, Schema::Theme } }) {
        if (!stageCurrent(file) || !RecordTables::replaceRows(staged(file), table, backup, &r.error))
            return false;
        m_changes << RecordSwap::Change { file, false };
    }
    bool hasLogo = false;
    QByteArray logo;
    if (!RecordTables::logo(backup, &hasLogo, &logo, &r.error))
        return refuse(r.error);
    if (hasLogo && !DurableFile::save(staged(ClinicLogo::FileName), logo, &r.error))
        return false;
    if (hasLogo || QFileInfo::exists(current(ClinicLogo::FileName)))
        m_changes << RecordSwap::Change { ClinicLogo::FileName, !hasLogo };
    // What is left is the database file.
    return RecordTables::strip(backup, &r.error);
}

// A backup of the database alone: the current interpretations stay only
// where their code still belongs to the same person; the others are set
// aside.  Clinic details and logo stay as they are.
bool Restore::stageKeptInterpretations()
{
    const Identities before = identities(current(Schema::MainFile));
    const Identities after = identities(staged(Schema::MainFile));
    if (!stageCurrent(Schema::ThemeBFile))
        return false;
    QList<qint64> gone;
    bool read = false;
    Database::withOwnConnection(staged(Schema::ThemeBFile), {}, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        read = q.exec(QStringLiteral("SELECT rowid, Code, Comment FROM TafSave ORDER BY rowid"));
        while (read && q.next()) {
            const QString code = q.value(1).toString();
            if (before.contains(code) && before.value(code) == after.value(code))
                continue;
            gone << q.value(0).toLongLong();
            if (!q.value(2).toString().trimmed().isEmpty())
                m_setAside << SetAside { code, q.value(2).toString(), before.value(code) };
        }
        if (!read)
            r.error = q.lastError().text();
    });
    if (!read)
        return false;
    if (gone.isEmpty())
        return true;
    bool removed = false;
    Database::withOwnConnection(staged(Schema::ThemeBFile), {}, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        removed = q.exec(QStringLiteral("PRAGMA synchronous=FULL")) && db.transaction();
        q.prepare(QStringLiteral("DELETE FROM TafSave WHERE rowid = ?"));
        for (qint64 id : std::as_const(gone)) {
            q.addBindValue(id);
            // A row that stayed is a failure, not a success.
            removed = removed && q.exec() && q.numRowsAffected() == 1;
        }
        removed = removed && db.commit();
        if (!removed) {
            r.error = q.lastError().text().isEmpty() ? QStringLiteral("a saved interpretation was not removed")
                                                     : q.lastError().text();
            db.rollback();
        }
    });
    if (removed)
        m_changes << RecordSwap::Change { Schema::ThemeBFile, false };
    return removed;
}

// Every file that will be replaced or removed, kept in Back: the database
// under the name it always had, the others beside it.
bool Restore::keepSafetyCopies()
{
    const QString back = backupFolder();
    const QString base
        = QStringLiteral("Pallora قبل از بازيابي %1 ساعت %2")
              .arg(Module7::ToPersianDateText(m_now.date(), 4), m_now.time().toString(QStringLiteral("h.mm.ss")));
    auto nameOf = [&](const QString &stem, const QString &file) {
        return file == Schema::MainFile ? QStringLiteral("%1.%2").arg(stem, Extension)
                                        : QStringLiteral("%1 - %2").arg(stem, file);
    };
    QString stem = base;
    for (int n = 2;; ++n) {
        bool free = true;
        for (const RecordSwap::Change &c : std::as_const(m_changes))
            free = free && !QFileInfo::exists(QDir(back).filePath(nameOf(stem, c.file)));
        if (free)
            break;
        stem = QStringLiteral("%1 (%2)").arg(base).arg(n);
    }
    for (const RecordSwap::Change &c : std::as_const(m_changes)) {
        const QString path = current(c.file);
        if (!QFileInfo::exists(path))
            continue;
        const QString copy = QDir(back).filePath(nameOf(stem, c.file));
        ChunkedCopy::Result kept;
        if (c.file == ClinicLogo::FileName) {
            kept = ChunkedCopy::copy(path, copy, m_options);
        } else {
            // A database is copied whole and consistent; one that is no
            // database at all is kept as it is.
            DatabaseReadLock lock(path);
            if (lock.isHeld() || lock.notADatabase())
                kept = ChunkedCopy::copy(path, copy, m_options);
            else
                kept.error = lock.error();
        }
        if (!copied(kept))
            return false;
        if (c.file == Schema::MainFile)
            r.safetyCopy = copy;
    }
    return true;
}

// The interpretations set aside, as plain text in Back, with who each one
// belonged to.
bool Restore::writeSetAside()
{
    r.setAside = int(m_setAside.size());
    if (m_setAside.isEmpty())
        return true;
    QString text = tr("تفسيرهاي ذخيره شده اي که هنگام بازيابي «%1» (%2 ساعت %3) کنار گذاشته شد: کد آنها در "
                      "اطلاعات بازيابي شده به همان آزمودني تعلق نداشت.\n")
                       .arg(m_backupName, Module7::ToPersianDateText(m_now.date(), 0),
                           m_now.time().toString(QStringLiteral("HH:mm:ss")));
    for (const SetAside &s : std::as_const(m_setAside)) {
        const QStringList who
            = s.identity.isEmpty() ? QStringList { QString(), QString(), QString(), QString() } : s.identity;
        text += tr("\n----------------------------------------\nکد: %1\nنام: %2 %3\nتاريخ و ساعت ثبت: %4 %5\n\n%6\n")
                    .arg(s.code, who[0], who[1], who[2], who[3], s.comment);
    }
    const QString base
        = QStringLiteral("Pallora تفسيرهاي کنار گذاشته %1 ساعت %2")
              .arg(Module7::ToPersianDateText(m_now.date(), 4), m_now.time().toString(QStringLiteral("h.mm.ss")));
    for (int n = 1; n < 1000; ++n) {
        const QString path
            = QDir(backupFolder())
                  .filePath(n == 1 ? base + QStringLiteral(".txt") : QStringLiteral("%1 (%2).txt").arg(base).arg(n));
        DurableFile file(path, DurableFile::Publish::OnlyIfFree);
        const QByteArray bytes = text.toUtf8();
        if (!file.open(&r.error) || file.write(bytes) != bytes.size()) {
            r.error = file.errorString();
            return false;
        }
        if (file.commit(&r.error)) {
            r.setAsideFile = path;
            return true;
        }
        if (!file.nameTaken())
            return false;
    }
    return false;
}

} // namespace

RestoreResult restoreRecord(const QString &backupFile, const ChunkedCopy::Options &options, const QDateTime &now)
{
    return Restore(options, now).run(backupFile);
}

} // namespace Backup
