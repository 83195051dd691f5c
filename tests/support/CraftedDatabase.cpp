/*
 * Alters a database file in place for tests, by kind: most kinds run SQL through a short-lived
 * QSQLITE connection, others edit IDE's stored CREATE statement, patch one byte of an index page
 * on disk, or replace the files with copies taken while a write-ahead log still holds a commit.
 * Each helper opens its own connection under a unique name, removes it afterwards and reports a
 * failure through *error.
 */
#include "support/CraftedDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtEndian>
#include <functional>

namespace CraftedDatabase
{

namespace
{

bool withDatabase(const QString &path, QString *error, const std::function<bool(QSqlQuery &)> &work)
{
    // A fresh UUID name keeps this connection apart from any other QSQLITE connection in the
    // process.
    const QString name = QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            // The inner scope ends db and q before removeDatabase, which Qt needs so the
            // connection is not still in use.
            QSqlQuery q(db);
            ok = work(q);
            // On failure the error comes from the query, i.e. the last statement that work ran.
            if (!ok)
                *error = q.lastError().text();
        } else {
            *error = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool run(const QString &path, const QStringList &statements, QString *error)
{
    // Stops at the first failing statement; earlier ones stay applied, each committed on its own.
    // An empty list succeeds.
    return withDatabase(path, error, [&](QSqlQuery &q) {
        for (const QString &sql : statements)
            if (!q.exec(sql))
                return false;
        return true;
    });
}

// Rewrites the statement that made a table (SQLite reads it again when the
// file is next opened; the rows stay as they are).
bool rewriteTable(const QString &path, const QString &from, const QString &to, QString *error)
{
    // Only IDE's statement changes, and replace() changes every match; single quotes are doubled
    // to survive the SQL literal. When from is absent nothing changes and the call still succeeds.
    return run(path,
        { QStringLiteral("PRAGMA writable_schema = ON"),
            QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, '%1', '%2') WHERE name = 'IDE'")
                .arg(QString(from).replace('\'', "''"), QString(to).replace('\'', "''")),
            QStringLiteral("PRAGMA writable_schema = OFF") },
        error);
}

// Finds the index's root page through SQL, closes the connection, then edits the file's bytes
// directly.
bool damageIndex(const QString &path, QString *error)
{
    int pageSize = 0, root = 0;
    if (!withDatabase(path, error, [&](QSqlQuery &q) {
            if (!q.exec(QStringLiteral("PRAGMA page_size")) || !q.next())
                return false;
            pageSize = q.value(0).toInt();
            if (!q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'ix_IDE_Code'")) || !q.next())
                return false;
            root = q.value(0).toInt();
            return true;
        }))
        return false;
    QFile f(path);
    // Pages are numbered from 1, so root page 3 with 4096-byte pages starts at byte 8192.
    if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(root - 1) * pageSize)) {
        *error = f.errorString();
        return false;
    }
    QByteArray page = f.read(pageSize);
    // The index's cell ('5', row 5): payload of 5 bytes, a record header of
    // 3 (text of one byte, an 8-bit integer), '5', 5.
    const QByteArray cell("\x05\x03\x0f\x01\x35\x05", 6);
    const int at = int(page.indexOf(cell));
    // The cell must appear exactly once on the page; with no match or two matches nothing is
    // written.
    if (at < 0 || page.indexOf(cell, at + 1) >= 0) {
        *error = QStringLiteral("the index cell of code 5 was not found once");
        return false;
    }
    // The cell's last byte is the row number described above; 7 sends code 5 to row 7 while the
    // table keeps it in row 5, and the cell keeps its length.
    page[at + 5] = 7;
    // The read moved the position, so the page is written back at its start.
    f.seek(qint64(root - 1) * pageSize);
    return f.write(page) == page.size();
}

// A commit left in the -wal file: the files are taken while the connection
// that wrote it is still open (as a copy of a running program's folder).
bool walPending(const QString &path, QString *error)
{
    const QString copy = path + QStringLiteral(".copy");
    const bool ok = withDatabase(path, error, [&](QSqlQuery &q) {
        // Autocheckpoint off keeps the insert in the -wal file instead of copying it into the
        // database file.
        if (!q.exec(QStringLiteral("PRAGMA journal_mode = WAL"))
            || !q.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"))
            || !q.exec(QStringLiteral("INSERT INTO IDE (Code) VALUES ('in the wal')")))
            return false;
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral("-wal"));
        // The copies are taken while this connection is still open, so the -wal copy holds the
        // uncheckpointed commit.
        return QFile::copy(path, copy) && QFile::copy(path + QStringLiteral("-wal"), copy + QStringLiteral("-wal"));
    });
    if (!ok)
        return false;
    // After the connection closes, the originals and their -shm file give way to the copies,
    // leaving a database without the row and a -wal that holds it.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    return QFile::rename(copy, path) && QFile::rename(copy + QStringLiteral("-wal"), path + QStringLiteral("-wal"));
}

} // namespace

bool apply(const QString &path, const QString &kind, QString *error)
{
    // Kinds are matched exactly; an unknown kind sets *error and returns false without opening the
    // file.
    if (kind == QLatin1String("trigger"))
        return run(path,
            { QStringLiteral("CREATE TRIGGER tidy AFTER INSERT ON Answer BEGIN DELETE FROM IDE WHERE rowid > 1; END") },
            error);
    if (kind == QLatin1String("ignoretrigger"))
        return run(path,
            { QStringLiteral("CREATE TRIGGER stay BEFORE DELETE ON Answer2 BEGIN SELECT RAISE(IGNORE); END") }, error);
    if (kind == QLatin1String("view"))
        return run(path, { QStringLiteral("CREATE VIEW everyone AS SELECT * FROM IDE") }, error);
    if (kind == QLatin1String("extraindex"))
        return run(path, { QStringLiteral("CREATE INDEX ix_extra ON IDE (Sen)") }, error);
    if (kind == QLatin1String("changedindex"))
        return run(path,
            { QStringLiteral("DROP INDEX ix_IDE_FName"),
                QStringLiteral("CREATE INDEX ix_IDE_FName ON IDE (FName, LName)") },
            error);
    // The rewrite kinds depend on the exact column text in IDE's stored statement; if that text
    // differs, nothing changes.
    if (kind == QLatin1String("type"))
        return rewriteTable(path, QStringLiteral("\"Sen\" TEXT"), QStringLiteral("\"Sen\" INTEGER"), error);
    if (kind == QLatin1String("notnull"))
        return rewriteTable(path, QStringLiteral("\"Code\" TEXT"), QStringLiteral("\"Code\" TEXT NOT NULL"), error);
    // check, generated and strict all anchor on the parenthesis that closes the last column,
    // "Group".
    if (kind == QLatin1String("check"))
        return rewriteTable(
            path, QStringLiteral("\"Group\" TEXT)"), QStringLiteral("\"Group\" TEXT, CHECK (\"Sen\" <> 'x'))"), error);
    if (kind == QLatin1String("generated"))
        return rewriteTable(path, QStringLiteral("\"Group\" TEXT)"),
            QStringLiteral("\"Group\" TEXT, \"Whole\" TEXT GENERATED ALWAYS AS (\"FName\" || \"LName\") VIRTUAL)"),
            error);
    if (kind == QLatin1String("strict"))
        return rewriteTable(path, QStringLiteral("\"Group\" TEXT)"), QStringLiteral("\"Group\" TEXT) STRICT"), error);
    // The new page size takes effect on an existing file only through the VACUUM that follows.
    if (kind == QLatin1String("pagesize"))
        return run(path, { QStringLiteral("PRAGMA page_size = 8192"), QStringLiteral("VACUUM") }, error);
    if (kind == QLatin1String("newer"))
        return run(path, { QStringLiteral("PRAGMA user_version = 2") }, error);
    if (kind == QLatin1String("damagedindex"))
        return damageIndex(path, error);
    if (kind == QLatin1String("walpending"))
        return walPending(path, error);
    // Unlike walpending, the connection closes normally, so no commit is left waiting in the -wal
    // file.
    if (kind == QLatin1String("walclean"))
        return run(path,
            { QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("INSERT INTO IDE (Code) VALUES ('w')") },
            error);
    *error = QStringLiteral("unknown kind %1").arg(kind);
    return false;
}

} // namespace CraftedDatabase
