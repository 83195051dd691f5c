#pragma once

#include "maintenance/ChunkedCopy.h"

#include <QDateTime>
#include <QString>

// Backup and restore of the database file DBpalor.mdb of the current data
// folder.  A backup is an exact copy of the file (by convention *.mdbB),
// taken while no write can land; a restore puts a checked backup in place
// in one step, after keeping the current file as a safety copy in "Back".
namespace Backup
{

inline const QString FolderName = QStringLiteral("Back");
inline const QString Extension = QStringLiteral("mdbB");

QString databasePath();
// "Back" under the data folder, created when missing.
QString backupFolder();

// "پالورا در تاريخ 1403.1.17 ساعت (9.05).mdbB": the date in the form
// 1403.1.17 and the time as h.mm.  It begins with a Persian word and its
// brackets open and close in reading order, so that a file dialog's name
// field (laid out by the name's first letter) shows it right to left as one
// line.
QString defaultFileName(const QString &date, const QString &time);

// Why a path cannot take a backup (a file of the data folder, a folder, a
// device), or empty when it can.
QString destinationProblem(const QString &path);

// Copies the database to destination under a read lock.
ChunkedCopy::Result backupDatabase(const QString &destination, const ChunkedCopy::Options &options);

struct RestoreResult {
    bool ok = false;
    bool cancelled = false;
    bool refused = false; // the file is not a sound database of this program
    QString error; // Persian when refused, else the system's description
    QString safetyCopy; // where the replaced database was kept
};

// Puts backupFile in place of the database:
//  1. the file is copied to a temporary file in the data folder and checked
//     there as at start-up (SQLite, integrity, tables and columns);
//  2. every connection of the store is closed;
//  3. the current database is copied to "Back" (named with now);
//  4. the temporary file is renamed over DBpalor.mdb.
// Any failure before the last step leaves the database as it was.  The
// store reopens its connections on next use.
RestoreResult restoreDatabase(const QString &backupFile, const ChunkedCopy::Options &options,
    const QDateTime &now = QDateTime::currentDateTime());

} // namespace Backup
