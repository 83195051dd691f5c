#include "output/SubjectRecord.h"

#include "store/AnswerValue.h"
#include "store/CodeLookup.h"
#include "store/RecordSet.h"
#include "store/Schema.h"

bool SubjectRecord::load(const QString &typed, SubjectRecord *out, QString *error)
{
    error->clear();
    RecordSet ide(Schema::MainFile, Schema::IDE);
    if (!ide.refresh()) {
        *error = ide.lastError();
        return false;
    }
    // The code as stored, whichever digits it was typed with.
    const QString code = CodeLookup::filter(ide, typed);
    if (code.isEmpty()) {
        if (!ide.lastError().isEmpty())
            *error = ide.lastError();
        return false;
    }
    SubjectRecord s;
    for (const char *column : { "Code", "FName", "LName", "Jens", "Sen", "Taahol", "Tahsil", "Date", "Time", "Group" })
        s.fields << ide.value(QString::fromLatin1(column));

    // The subject's first Answer and Answer2 rows, as the scoring window
    // shows them; a missing row leaves its items unanswered, and so does
    // every stored value that is no answer.
    RecordSet answer(Schema::MainFile, Schema::Answer);
    RecordSet answer2(Schema::MainFile, Schema::Answer2);
    for (RecordSet *rs : { &answer, &answer2 }) {
        if (!rs->setFilter(QStringLiteral("Code"), code)) {
            *error = rs->lastError();
            return false;
        }
    }
    QStringList answers;
    for (int n = 1; n <= Schema::ItemCount; ++n) {
        const Schema::ItemPlace place = Schema::itemPlace(n);
        const RecordSet &rs = place.table == Schema::Answer ? answer : answer2;
        const QString value = rs.hasCurrent() ? rs.value(place.column) : QString();
        if (!AnswerValue::isAnswered(value))
            ++s.unanswered;
        answers << value;
    }
    s.scores = FactorScores::compute(answers, s.sex());
    *out = s;
    return true;
}
