#pragma once

#include <QString>

// A database file changed in one of the ways this program never changes its
// own, as a backup or a data file might come: for the checks that must
// refuse it.  Kinds:
//   trigger        an AFTER INSERT trigger on Answer that deletes subjects
//   ignoretrigger  a BEFORE DELETE trigger on Answer2 that skips the row
//   view           a view over IDE
//   extraindex     an index the program does not make (ix_extra)
//   changedindex   ix_IDE_FName on two columns
//   type           IDE.Sen declared INTEGER
//   notnull        IDE.Code declared NOT NULL
//   check          a CHECK constraint on IDE
//   generated      a generated column in IDE
//   strict         IDE as a STRICT table
//   pagesize       pages of 8192 bytes
//   newer          a schema version newer than the program's
//   damagedindex   ix_IDE_Code sends code 5 to subject 7's row (needs
//                  subjects 1..20 with row numbers equal to their codes)
//   walpending     write-ahead-log mode with a commit still in the -wal file
//   walclean       write-ahead-log mode, nothing in a -wal file
namespace CraftedDatabase
{

bool apply(const QString &path, const QString &kind, QString *error);

} // namespace CraftedDatabase
