#pragma once

#include <QString>
#include <QStringList>

// Storing the answers read from a workbook for one subject.
namespace AnswerImport
{

enum class Status {
    Saved,
    NoSubject, // IDE holds no subject of that code: nothing written
    Failed, // the store refused: nothing written
};

// Writes AnswerWorkbook::storedText of each of the 187 cells into the
// subject's Answer row (items 1-100) and Answer2 row (101-187), adding a
// missing row, all in one transaction: either every value is stored or none.
Status save(const QString &code, const QStringList &cells, QString *error);

} // namespace AnswerImport
