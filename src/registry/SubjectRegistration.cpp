/*
 * Saves a new subject together with its Answer and Answer2 rows. write keeps a copy of the typed
 * values and calls writeAll, which stores the three rows inside one Transaction. On failure write
 * refreshes the record sets and starts a new subjects row from that copy.
 */
#include "registry/SubjectRegistration.h"

#include "store/RecordSet.h"
#include "store/Transaction.h"

#include <QHash>

namespace SubjectRegistration
{

namespace
{
bool writeAll(RecordSet &subjects, RecordSet &answer2, RecordSet &answer, const QString &code, QString *error)
{
    Transaction t(subjects.fileName());
    if (!t.isActive()) {
        *error = t.lastError();
        return false;
    }
    // The caller must already have started the new subjects row; only Answer2 and Answer get new
    // rows here, each holding just the code.
    answer2.addNew();
    answer2.setValue(QStringLiteral("Code"), code);
    answer.addNew();
    answer.setValue(QStringLiteral("Code"), code);
    subjects.setValue(QStringLiteral("Code"), code);
    for (RecordSet *rs : { &answer2, &answer, &subjects }) {
        if (!rs->update()) {
            *error = rs->lastError();
            return false; // the transaction rolls back
        }
    }
    if (!t.commit()) {
        *error = t.lastError();
        return false;
    }
    return true;
}
} // namespace

bool write(RecordSet &subjects, RecordSet &answer2, RecordSet &answer, const QString &code, QString *error)
{
    QString dummy;
    if (!error)
        error = &dummy;
    // The values are copied first because the refresh after a failure discards the unsaved row.
    QHash<QString, QString> typed;
    for (const QString &column : subjects.columns())
        typed.insert(column, subjects.value(column));

    if (writeAll(subjects, answer2, answer, code, error))
        return true;

    // Nothing was stored: drop the half-made rows and start the subject's
    // row again with what the user entered.
    answer2.refresh();
    answer.refresh();
    subjects.refresh();
    subjects.addNew();
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        if (!it.value().isEmpty())
            subjects.setValue(it.key(), it.value());
    return false;
}

} // namespace SubjectRegistration
