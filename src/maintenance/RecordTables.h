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

struct Rows {
    QList<QVariantList> interpretations; // TafSave rows in their order
    QList<QVariantList> clinic; // Theme rows in their order
    bool hasLogo = false;
    QByteArray logo;
};

// Reads them through a connection that has ThemeB.skn attached as "themeb"
// and Theme.skn as "theme" (see DatabaseReadLock), and the logo file of the
// data folder.
bool read(QSqlDatabase db, const QString &dataFolder, Rows *rows, QString *error);

// Adds the tables, holding these rows, to a copy of the database at path and
// records the schema's version.  Each row must land: a row the file did not
// take is a failure.
bool add(const QString &path, const Rows &rows, QString *error);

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
