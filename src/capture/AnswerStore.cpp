/*
 * Small helpers for one subject's answer row. ensureRow adds the row when missing, and store uses
 * it and then writes a single column at once.
 */
#include "capture/AnswerStore.h"

#include "store/RecordSet.h"
#include "store/TextRules.h"

namespace AnswerStore
{

int practiceChoice(const QString &value)
{
    if (value.trimmed().isEmpty())
        return -1;
    const double v = TextRules::leadingValue(value);
    // Choice 0 matches the value 2, choice 1 matches 1 and choice 2 matches 0; any other leading
    // value gives -1.
    for (int choice = 0; choice < 3; ++choice)
        if (v == 2 - choice)
            return choice;
    return -1;
}

void ensureRow(RecordSet &rs, const QString &code)
{
    // bof() is taken to mean that the filtered record set holds no row for this subject.
    if (!rs.bof())
        return;
    rs.addNew();
    rs.setValue(QStringLiteral("Code"), code);
}

bool store(RecordSet &rs, const QString &code, const QString &column, const QString &value)
{
    ensureRow(rs, code);
    rs.setValue(column, value);
    if (rs.update())
        return true;
    rs.cancelUpdate(); // lastError() still tells why
    return false;
}

} // namespace AnswerStore
