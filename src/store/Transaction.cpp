/*
 * Opens a write transaction on a file's shared connection when the object is made. Errors are kept
 * as described sentences; the object ends in rollback unless commit succeeds.
 */
#include "store/Transaction.h"

#include "store/Database.h"
#include "store/StoreError.h"

#include <QSqlError>
#include <QSqlQuery>

Transaction::Transaction(const QString &fileName)
    : m_db(Database::connection(fileName))
    , m_file(fileName)
{
    if (!m_db.isOpen()) {
        m_error = StoreError::describe(m_db.lastError().text(), m_file);
        return;
    }
    QSqlQuery q(m_db);
    // IMMEDIATE takes SQLite's write lock at once, so a file held elsewhere fails here rather than
    // at a later write.
    m_active = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!m_active)
        m_error = StoreError::describe(q.lastError().text(), m_file);
}

Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("COMMIT"))) {
        m_error = StoreError::describe(q.lastError().text(), m_file);
        // After a failed COMMIT the transaction is rolled back and marked inactive, and m_error
        // keeps the commit's sentence.
        rollback();
        return false;
    }
    m_active = false;
    return true;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("ROLLBACK"));
    m_active = false;
}
