/*
 * Proposes the next free subject code. suggest re-reads the subject table, takes the code of its
 * last stored row and raises it by one through nextOf until neither isTaken nor
 * hasSavedInterpretation reports the code as in use. Both checks filter through CodeLookup, so the
 * subjects record set ends up filtered on the last code tried.
 */
#include "registry/SubjectCodes.h"

#include "store/CodeLookup.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "store/TextRules.h"

#include <cmath>

namespace SubjectCodes
{

namespace
{
QString nextOf(const QString &code)
{
    // A code whose leading value is 12.7 floors to 12 and gives "13"; a non-finite or huge value
    // counts as 0, so "1" follows.
    const double v = TextRules::leadingValue(code);
    const qint64 whole = std::isfinite(v) && std::fabs(v) < 9e15 ? qint64(std::floor(v)) : 0;
    return QString::number(whole + 1);
}
} // namespace

// Taken under any spelling of its digits: "12" is taken by a subject stored
// as "۱۲".
bool isTaken(RecordSet &subjects, const QString &code)
{
    return !CodeLookup::filter(subjects, code).isEmpty();
}

bool hasSavedInterpretation(const QString &code)
{
    RecordSet saved(Schema::ThemeBFile, Schema::TafSave);
    return !CodeLookup::filter(saved, code).isEmpty();
}

QString suggest(RecordSet &subjects, QString *error)
{
    if (!subjects.refresh()) {
        if (error)
            *error = subjects.lastError();
        return {};
    }
    if (subjects.recordCount() == 0)
        return {};
    subjects.moveLast();
    // Read before the loop, since isTaken refilters subjects and moves it off the last row.
    QString code = nextOf(subjects.value(QStringLiteral("Code")));
    while (isTaken(subjects, code) || hasSavedInterpretation(code))
        code = nextOf(code);
    return code;
}

} // namespace SubjectCodes
