#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The one list of the schema objects this program creates in its database
// files: tables with their columns and declared types, and indexes.  The list
// is a row of versioned steps; a file made by this program holds exactly the
// objects of the steps up to its PRAGMA user_version (0: made before the
// version was recorded, the objects of version 1), and besides them only
// SQLite's own sqlite_sequence and sqlite_stat1.  Every later change of the
// schema is a new step with the next version, here and nowhere else.
//
// A file is trusted only when its objects are exactly these: a trigger, a
// view, an extra or changed index, a changed type, a constraint, a generated
// column or a STRICT table would make the program do what it never meant to.
namespace SchemaCatalog
{

constexpr int Version = 1;
// The page size of every file the program makes.
constexpr int PageSize = 4096;

// The kinds of file: Schema::MainFile, ThemeFile, ThemeBFile, LogoFile, and
// the whole-record backup: the tables of DBpalor.mdb, the saved
// interpretations (TafSave), the clinic row (Theme) and the logo.
inline const QString RecordBackup = QStringLiteral("*.mdbB");
inline const QString LogoTable = QStringLiteral("PalloraLogo");
inline const QString LogoColumn = QStringLiteral("Picture");

// The statements that make the objects of a kind, in order.
QStringList statements(const QString &kind);
// The tables of a kind, in creation order.
QStringList tables(const QString &kind);
// Makes the objects of a kind in an empty database and records the version.
bool create(QSqlDatabase &db, const QString &kind, QString *error);

// Empty when db holds exactly the objects of kind at a version this program
// knows; otherwise a Persian sentence that names the first difference.
// Reads the schema only: the same few pages whatever the data's size.
QString compare(QSqlDatabase &db, const QString &kind);

// The 100-byte header of a database file against what this program makes
// and against the file's length, read before anything else is done with the
// file (a file of 2 GB that holds 100 KB of database, or 2 GB of zeros, is
// refused at once).  A file in write-ahead-log mode is accepted only with no
// data in its -wal file.  Empty when sound, else a Persian sentence.
enum class Length {
    Unknown, // a commit cut short may still have to be rolled back
    NotShorter, // a file in use: not shorter than its header says
    Exact, // a closed file (a backup): exactly as long as its header says
};
QString checkHeader(const QString &path, Length length);

} // namespace SchemaCatalog
