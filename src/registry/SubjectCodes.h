#pragma once

#include <QString>

class RecordSet;

// The code proposed for a new subject: the code of the subject added last
// (the table's stored order, not the largest code) plus one, stepping over
// every code already in use or holding a saved interpretation.  Empty when no subject is registered yet.
// Works on a record set of IDE that serves only for such checks: it is
// re-read first and left filtered on the proposal.  When the table cannot
// be read, *error says why.
namespace SubjectCodes
{
QString suggest(RecordSet &subjects, QString *error = nullptr);
// A saved interpretation is kept under the code although no subject has it
// (only a restore of an older database leaves such rows): a new subject
// under that code would inherit another person's interpretation, so the
// code is not given again.
bool hasSavedInterpretation(const QString &code);
bool isTaken(RecordSet &subjects, const QString &code);

}
