#pragma once

#include <QString>

// Deleting a subject: the first row of the code in IDE, Answer and Answer2
// (DBpalor.mdb) and in TafSave (ThemeB.skn), all in one transaction over
// both files.  ThemeB.skn is attached to a connection of DBpalor.mdb and
// both use a rollback journal, so SQLite commits the two files atomically
// (through a super-journal): after a crash or a refused write either every
// row is gone or none is.  A row that a statement should have deleted and
// did not (the file skipped it) is a failure too: nothing is deleted then.
namespace SubjectDeletion
{

enum class Status {
    Deleted,
    NotFound, // no IDE row of that code: nothing deleted
    Failed, // the store refused, or skipped a row: nothing deleted
};

Status remove(const QString &code, QString *error);

} // namespace SubjectDeletion
