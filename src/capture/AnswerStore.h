#pragma once

#include <QString>

class RecordSet;

// Writing one subject's answers through a record set filtered to the
// subject's Answer or Answer2 row.
namespace AnswerStore
{

// Which of the three choices a stored practice answer marks: 0 for "2"
// (first), 1 for "1" (middle), 2 for "0" (last); -1 for an empty or unknown
// value.  (Item answers: AnswerValue::choiceOf.)
int practiceChoice(const QString &value);

// Starts the subject's row when the record set has none (a subject whose
// answer row is missing), so that answers given to it are not lost.
void ensureRow(RecordSet &rs, const QString &code);

// Sets one column of the subject's row and writes it at once.  On failure
// the edit is dropped again, so the record set shows what is stored, and
// false is returned (the record set's lastError tells why).
bool store(RecordSet &rs, const QString &code, const QString &column, const QString &value);

} // namespace AnswerStore
