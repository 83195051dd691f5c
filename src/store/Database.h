#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

// One SQLite connection per database file, shared by every record set on
// that file, so that writes to several tables of one file can be committed
// together.  Connections use a rollback journal with full syncing: a write
// that has returned survives a crash or power cut, and between writes the
// database file alone is a complete copy (no side files).
class Database
{
public:
    // The connection for a file of the current data folder (e.g. "DBpalor.mdb"),
    // opened on first use.  Check isOpen() on the result.
    static QSqlDatabase connection(const QString &fileName);
    static QSqlDatabase connectionForPath(const QString &absolutePath);

    // Runs work on a connection of its own to the file at path (not the
    // program's shared one), closed again afterwards; options as for
    // QSqlDatabase::setConnectOptions.  Returns the driver's text when the
    // file could not be opened (work then does not run), else an empty text.
    static QString withOwnConnection(
        const QString &path, const QString &options, const std::function<void(QSqlDatabase &)> &work);

    // Closes every connection (before a backup replaces a file, or in tests).
    static void closeAll();

    // Column names of a table as stored, in order (ID included).  Empty for
    // a missing table, or when the file could not be read (*error says why).
    static QStringList columns(const QSqlDatabase &db, const QString &table, QString *error = nullptr);

    // The INTEGER PRIMARY KEY column (the store-assigned ID), or empty.
    static QString integerKey(const QSqlDatabase &db, const QString &table);

    // Double-quoted SQL identifier.  Only names taken from the schema are
    // ever quoted this way; values always go through bound parameters.
    static QString quoted(const QString &identifier);
};
