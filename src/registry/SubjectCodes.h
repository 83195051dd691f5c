#pragma once

#include <QString>

class RecordSet;

// The code proposed for a new subject: the code of the subject added last
// (the table's stored order, not the largest code) plus one, stepping over
// every code already in use.  Empty when no subject is registered yet.
// Works on a record set of IDE that serves only for such checks: it is
// re-read first and left filtered on the proposal.  When the table cannot
// be read, *error says why.
namespace SubjectCodes
{
QString suggest(RecordSet &subjects, QString *error = nullptr);
bool isTaken(RecordSet &subjects, const QString &code);

}
