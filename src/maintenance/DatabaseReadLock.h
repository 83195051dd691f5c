#pragma once

#include <QString>

// Holds a read transaction on a database file through a connection of its
// own: while it is held no connection (of this process or another) can
// commit a write to the file, so a byte copy taken meanwhile is one
// consistent state of the database.  A write waits (the store's busy
// time-out) and fails if the lock outlasts it.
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
    explicit DatabaseReadLock(const QString &path);
    ~DatabaseReadLock();
    DatabaseReadLock(const DatabaseReadLock &) = delete;
    DatabaseReadLock &operator=(const DatabaseReadLock &) = delete;

    bool isHeld() const { return m_held; }
    // The file is not a database at all (as opposed to busy or missing).
    bool notADatabase() const { return m_notADatabase; }
    QString error() const { return m_error; }

    void release();

private:
    QString m_name;
    bool m_held = false;
    bool m_notADatabase = false;
    QString m_error;
};
