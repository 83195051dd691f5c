/*
 * Stores one subject's 187 workbook answers in a single transaction. save checks, in this order,
 * the cell count, cells that are no answer, the transaction, and whether the subject exists. It
 * then makes sure the Answer and Answer2 rows exist, sets all 187 columns and gathers the items
 * whose stored answer would become empty. Only after the consent checks are both record sets
 * updated and the transaction committed. Any return before the commit leaves the store as it was.
 */
#include "capture/AnswerImport.h"

#include "capture/AnswerStore.h"
#include "capture/AnswerWorkbook.h"
#include "store/AnswerValue.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "store/Transaction.h"

namespace AnswerImport
{

Outcome save(const QString &code, const QStringList &cells, Consent consent)
{
    Outcome out;
    // Wrong counts are refused before the store is touched; status stays Failed.
    if (cells.size() != Schema::ItemCount) {
        out.error = QStringLiteral("%1 answers instead of %2").arg(cells.size()).arg(Schema::ItemCount);
        return out;
    }
    out.odd = AnswerWorkbook::summarize(cells).odd;
    // Odd cells are checked before any transaction is opened, so asking for consent costs no
    // database work.
    if (!out.odd.isEmpty() && !consent.oddAsEmpty) {
        out.status = Status::OddCells;
        return out;
    }
    Transaction tx(Schema::MainFile);
    if (!tx.isActive()) {
        out.error = tx.lastError();
        return out;
    }
    RecordSet subjects(Schema::MainFile, Schema::IDE);
    subjects.setFilter(QStringLiteral("code"), code);
    // An empty code counts as no subject, even if the filter happens to find a row.
    if (!subjects.hasCurrent() || code.isEmpty()) {
        out.status = Status::NoSubject;
        out.error = QStringLiteral("no subject with the code %1").arg(code);
        return out;
    }
    RecordSet answer(Schema::MainFile, Schema::Answer);
    RecordSet answer2(Schema::MainFile, Schema::Answer2);
    for (RecordSet *rs : { &answer, &answer2 }) {
        rs->setFilter(QStringLiteral("code"), code);
        AnswerStore::ensureRow(*rs, code);
    }
    for (int item = 1; item <= Schema::ItemCount; ++item) {
        // Items up to Schema::FirstHalfLast go to Answer and the rest to Answer2. For example,
        // item 150 is written to column "150" of the Answer2 row.
        RecordSet &rs = item <= Schema::FirstHalfLast ? answer : answer2;
        const QString column = QString::number(item);
        const QString text = AnswerWorkbook::storedText(cells[item - 1]);
        // An item counts as blanked only when its new text is empty and the value already in the
        // row is an answer.
        if (text.isEmpty() && AnswerValue::isAnswered(rs.value(column)))
            out.blanked << item;
        rs.setValue(column, text);
    }
    if (!out.blanked.isEmpty() && !consent.blankStored) {
        out.status = Status::WouldBlank;
        return out; // nothing written: the edits go with the record sets
    }
    // A failing update returns before commit, so the first record set's write is undone along with
    // the second's.
    for (RecordSet *rs : { &answer, &answer2 })
        if (!rs->update()) {
            out.error = rs->lastError();
            return out; // rolled back with the transaction
        }
    if (!tx.commit()) {
        out.error = tx.lastError();
        return out;
    }
    out.status = Status::Saved;
    return out;
}

} // namespace AnswerImport
