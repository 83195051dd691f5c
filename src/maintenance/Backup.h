#pragma once

#include "maintenance/ChunkedCopy.h"

#include <QDateTime>
#include <QString>

// Backup and restore of the clinic's whole record in the current data
// folder.  A subject's record lives in several files: the subjects and
// answers in DBpalor.mdb, the saved interpretations in ThemeB.skn (by code),
// the clinic details in Theme.skn and the logo in PalloraLogo.jpg.  A backup
// (by convention *.mdbB) is one SQLite file that holds all of it, taken as
// one consistent state of those files; a restore puts all of it back
// together or nothing, across a crash too, after keeping the files it
// replaces as safety copies in "Back".
namespace Backup
{

inline const QString FolderName = QStringLiteral("Back");
inline const QString Extension = QStringLiteral("mdbB");

QString databasePath();
// "Back" under the data folder, created when missing (the owner's only).
QString backupFolder();

// "پالورا در تاريخ 1403.1.17 ساعت (9.05).mdbB": the date in the form
// 1403.1.17 and the time as h.mm.  It begins with a Persian word and its
// brackets open and close in reading order, so that a file dialog's name
// field (laid out by the name's first letter) shows it right to left as one
// line.
QString defaultFileName(const QString &date, const QString &time);

// Why a path cannot take a backup (a file or folder of the data folder other
// than "Back", a folder, a device, a missing folder), or empty when it can.
QString destinationProblem(const QString &path);

// Makes a whole-record backup at destination: the database file's tables
// copied as they are (in pieces, under a read lock on the three files), with
// the saved interpretations, the clinic row and the logo added as tables of
// the copy.  Only a complete backup ever takes the destination's name.
ChunkedCopy::Result backUpRecord(const QString &destination, const ChunkedCopy::Options &options);

struct RestoreResult {
    bool ok = false;
    bool cancelled = false;
    bool refused = false; // the file is not a sound backup of this program
    QString error; // Persian when refused, else the system's description
    QString safetyCopy; // where the replaced database was kept (the other replaced files beside it)
    bool wholeRecord = false; // the backup held the whole record, not the database alone
    int setAside = 0; // saved interpretations set aside (a backup of the database alone)
    QString setAsideFile; // the file in Back that holds them
};

// Puts a backup in place:
//  1. before anything is copied, the file's header is checked against its
//     length; the file is then copied into a staging folder of the data
//     folder and checked there in full (every page and index, and exactly
//     the schema this program makes: a trigger, a view, a foreign index,
//     type or constraint is refused with the reason);
//  2. the new files are made beside it: the database; for a whole-record
//     backup the interpretation, clinic and logo files; for a backup of the
//     database alone the current interpretations, of which only those whose
//     code still belongs to the same person (code, first and last name,
//     registration date and time equal in the current and the restored
//     data) are kept, the others set aside in a file in "Back";
//  3. every file that will be replaced is copied to "Back";
//  4. the staged files are put in place together (see RecordSwap).
// Any failure or refusal before the last step changes nothing.  The store
// reopens its connections on next use.
RestoreResult restoreRecord(const QString &backupFile, const ChunkedCopy::Options &options,
    const QDateTime &now = QDateTime::currentDateTime());

// The Persian sentence about interpretations set aside by a restore, for the
// done box and the command line; empty when none was.
QString setAsideReport(const RestoreResult &r);

} // namespace Backup
