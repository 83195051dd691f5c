#include "capture/AnswerImport.h"

#include "capture/AnswerStore.h"
#include "capture/AnswerWorkbook.h"
#include "store/Language.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "store/Transaction.h"

namespace AnswerImport
{

Status save(const QString &code, const QStringList &cells, QString *error)
{
    if (cells.size() != Schema::ItemCount) {
        *error = QStringLiteral("%1 answers instead of %2").arg(cells.size()).arg(Schema::ItemCount);
        return Status::Failed;
    }
    Transaction tx(Schema::MainFile);
    if (!tx.isActive()) {
        *error = tx.lastError();
        return Status::Failed;
    }
    RecordSet subjects(Schema::MainFile, Schema::IDE);
    subjects.setFilter(QStringLiteral("code"), code);
    if (!subjects.hasCurrent() || code.isEmpty()) {
        *error = Language::pick(QStringLiteral("آزمودني با کد %1 نيست"), QStringLiteral("no subject with the code %1"))
                     .arg(code);
        return Status::NoSubject;
    }
    RecordSet answer(Schema::MainFile, Schema::Answer);
    RecordSet answer2(Schema::MainFile, Schema::Answer2);
    for (RecordSet *rs : { &answer, &answer2 }) {
        rs->setFilter(QStringLiteral("code"), code);
        AnswerStore::ensureRow(*rs, code);
    }
    for (int item = 1; item <= Schema::ItemCount; ++item) {
        RecordSet &rs = item <= Schema::FirstHalfLast ? answer : answer2;
        rs.setValue(QString::number(item), AnswerWorkbook::storedText(cells[item - 1]));
    }
    for (RecordSet *rs : { &answer, &answer2 })
        if (!rs->update()) {
            *error = rs->lastError();
            return Status::Failed; // rolled back with the transaction
        }
    if (!tx.commit()) {
        *error = tx.lastError();
        return Status::Failed;
    }
    return Status::Saved;
}

} // namespace AnswerImport
