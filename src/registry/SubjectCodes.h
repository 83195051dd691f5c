#pragma once

#include <QString>

class RecordSet;

// The code proposed for a new subject: the code of the subject added last
// (the table's stored order, not the largest code) plus one, stepping over
// every code already in use.  Empty when no subject is registered yet.
// Works on a record set of IDE that serves only for such checks: it is
// re-read first and left filtered on the proposal.
namespace SubjectCodes
{
QString suggest(RecordSet &subjects);
bool isTaken(RecordSet &subjects, const QString &code);

// A subject looked up by a typed code: the subjects record set is filtered
// by the code as typed, then, when nothing matches, by the code with its
// blanks removed and its digits in ASCII.  Returns the code that matched
// (the record set is left on that subject), or an empty text.
QString find(RecordSet &subjects, const QString &typed);
}
