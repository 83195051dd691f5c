#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// The tables a whole-record backup adds to its copy of the database: the
// saved interpretations (TafSave, as in ThemeB.skn), the clinic row (Theme,
// as in Theme.skn) and the logo (PalloraLogo: one row with the picture file's
// bytes, or none when there is no logo).  Their names and columns are kept in
// SchemaCatalog with every other table.
namespace RecordTables
{

// A logo file larger than this is not taken into a backup.
constexpr qint64 MaxLogoBytes = 64 << 20;

// Adds the tables to a copy of the database at path, filled from the data
// folder's ThemeB.skn, Theme.skn and logo, and records the schema's version.
// The caller holds the read lock that keeps writers off those files (see
// DatabaseReadLock), so the rows are those of the state the copy was taken
// in.  Every row must land: fewer rows than the file has is a failure.
bool add(const QString &path, const QString &dataFolder, QString *error);

// Whether a sound database file holds the saved interpretations besides the
// database's own tables, i.e. is a whole-record backup.
bool isWholeRecord(const QString &path);

// In the file at path (a staged ThemeB.skn or Theme.skn), every row of table
// replaced by the rows of that table in the backup at backupPath, in their
// order; the file's other tables stay.
bool replaceRows(const QString &path, const QString &table, const QString &backupPath, QString *error);

// The added tables removed from a backup's copy, which is then a database
// file like DBpalor.mdb.  Their pages are overwritten with zeros.
bool strip(const QString &path, QString *error);

// The logo held by a whole-record backup; *present false when it held none.
bool logo(const QString &backupPath, bool *present, QByteArray *bytes, QString *error);

} // namespace RecordTables
