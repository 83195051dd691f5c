#pragma once

#include <QString>
#include <QStringList>

class RecordSet;

// Finding a subject by a typed code.  Codes are typed with the keyboard of
// the moment: Persian (۱۲), Arabic-Indic (١٢) or ASCII (12) digits, and now
// and then with a stray blank around them.  Every window and command that
// takes a code finds the subject through here, so that they all accept the
// same spellings.
namespace CodeLookup
{

// The spellings a typed code may be stored under, the text as typed first:
// as typed, without surrounding blanks, then with ASCII, Persian and
// Arabic-Indic digits.  No duplicates.
QStringList spellings(const QString &typed);

// Filters rs on column = the first spelling that has a row, and returns that
// spelling (the code as stored).  When no spelling has a row, rs is left
// filtered on the code as typed and an empty text is returned.
QString filter(RecordSet &rs, const QString &typed, const QString &column = QStringLiteral("Code"));

} // namespace CodeLookup
