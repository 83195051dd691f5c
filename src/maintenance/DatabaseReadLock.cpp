#include "maintenance/DatabaseReadLock.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

DatabaseReadLock::DatabaseReadLock(const QString &path)
    : m_name(QStringLiteral("pallora-readlock:") + QUuid::createUuid().toString())
{
    if (!QFileInfo(path).isFile()) {
        m_error = QStringLiteral("%1: no such file").arg(path);
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        m_error = db.lastError().text();
        return;
    }
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next()
        && q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    q.finish();
    if (!q.exec(QStringLiteral("BEGIN")) || !q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))
        || !q.next()) {
        const QSqlError e = q.lastError();
        m_error = e.text();
        // SQLITE_NOTADB (26) and SQLITE_CORRUPT (11)
        m_notADatabase = e.nativeErrorCode() == QLatin1String("26") || e.nativeErrorCode() == QLatin1String("11");
        q.finish();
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

void DatabaseReadLock::release()
{
    if (m_name.isEmpty())
        return;
    {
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
