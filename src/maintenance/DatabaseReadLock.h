#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

// Holds a read transaction on a database file, and on the files attached to
// it, through a connection of its own: while it is held no connection (of
// this process or another) can commit a write to any of them, so a byte copy
// taken and rows read meanwhile are one consistent state of all of them.  A
// write waits (the store's busy time-out) and fails if the lock outlasts it.
//
// Taking the lock first rolls back a write left unfinished by a crash, and
// turns a write-ahead-log database back into a single file.
//
// Note that on POSIX systems closing any other descriptor of the same file
// in this process drops the lock: a copy must keep the source open until it
// is complete.
class DatabaseReadLock
{
public:
    // attached: (schema name, path) of further files read in the same
    // transaction.
    explicit DatabaseReadLock(const QString &path, const QList<QPair<QString, QString>> &attached = {});
    ~DatabaseReadLock();
    DatabaseReadLock(const DatabaseReadLock &) = delete;
    DatabaseReadLock &operator=(const DatabaseReadLock &) = delete;

    bool isHeld() const { return m_held; }
    // The file is not a database at all (as opposed to busy or missing).
    bool notADatabase() const { return m_notADatabase; }
    QString error() const { return m_error; }
    // The connection that holds the lock, to read from while it is held.
    QSqlDatabase database() const;

    void release();

private:
    QString m_name;
    bool m_held = false;
    bool m_notADatabase = false;
    QString m_error;
};
