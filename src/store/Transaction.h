#pragma once

#include <QSqlDatabase>
#include <QString>

// All-or-nothing group of writes on one database file.  Record sets on that
// file write through the same connection, so their updates between begin and
// commit() land together or not at all.  Rolled back when destroyed without
// a successful commit().
class Transaction
{
public:
    explicit Transaction(const QString &fileName);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    void rollback();
    QString lastError() const { return m_error; }

private:
    QSqlDatabase m_db;
    QString m_file;
    bool m_active = false;
    QString m_error;
};
