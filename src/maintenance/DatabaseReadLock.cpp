/*
 * Holds shared read locks on a SQLite file and its attached files through a connection with a
 * unique name. The constructor opens the main file, attaches the others, switches any WAL journal
 * to DELETE, and then begins a transaction and reads each schema's sqlite_master to take every
 * lock. isHeld, error and notADatabase report the outcome. release, which the destructor also
 * runs, rolls back, closes and removes the connection.
 */
#include "maintenance/DatabaseReadLock.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

// The UUID keeps two locks from ever sharing one named Qt connection.
DatabaseReadLock::DatabaseReadLock(const QString &path, const QList<QPair<QString, QString>> &attached)
    : m_name(QStringLiteral("pallora-readlock:") + QUuid::createUuid().toString())
{
    if (!QFileInfo(path).isFile()) {
        m_error = QStringLiteral("%1: no such file").arg(path);
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    // A busy file is retried for up to 5000 ms before the open or read fails.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        m_error = db.lastError().text();
        return;
    }
    QSqlQuery q(db);
    QStringList schemas { QStringLiteral("main") };
    for (const auto &file : attached) {
        // Only the path is bound; the schema alias is put in as text, since an alias cannot be a
        // parameter.
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(file.first));
        q.addBindValue(file.second);
        // The file test runs before exec, so ATTACH never gets to create an empty database at a
        // missing path.
        if (!QFileInfo(file.second).isFile() || !q.exec()) {
            m_error = QStringLiteral("%1: %2").arg(
                file.second, QFileInfo(file.second).isFile() ? q.lastError().text() : QStringLiteral("no such file"));
            return;
        }
        schemas << file.first;
    }
    // Leaving WAL mode moves the log's pages into the main file, so a byte copy of that file holds
    // every committed write.
    for (const QString &schema : schemas)
        if (q.exec(QStringLiteral("PRAGMA %1.journal_mode").arg(schema)) && q.next()
            && q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
            q.exec(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(schema));
    q.finish();
    // Reading each file's schema takes its shared lock, all in one transaction.
    bool read = q.exec(QStringLiteral("BEGIN"));
    // Each read runs only while all the earlier ones succeeded, so the first failing schema sets
    // lastError.
    for (const QString &schema : schemas)
        read = read && q.exec(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema)) && q.next();
    if (!read) {
        const QSqlError e = q.lastError();
        m_error = e.text();
        // SQLITE_NOTADB (26) and SQLITE_CORRUPT (11)
        m_notADatabase = e.nativeErrorCode() == QLatin1String("26") || e.nativeErrorCode() == QLatin1String("11");
        q.finish();
        // Rolling back drops any lock already taken by the earlier schemas.
        db.rollback();
        return;
    }
    q.finish(); // the transaction, not the statement, keeps the lock
    m_held = true;
}

DatabaseReadLock::~DatabaseReadLock()
{
    release();
}

QSqlDatabase DatabaseReadLock::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void DatabaseReadLock::release()
{
    // An empty name means release already ran, so a second call or the destructor afterwards does
    // nothing.
    if (m_name.isEmpty())
        return;
    {
        // db is scoped so that its handle is gone before removeDatabase, which Qt requires for a
        // connection to be removed.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen()) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
    m_held = false;
}
