#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Storing the answers read from a workbook for one subject.
namespace AnswerImport
{

enum class Status {
    Saved,
    NoSubject, // IDE holds no subject of that code: nothing written
    OddCells, // cells hold something that is no answer: nothing written
    WouldBlank, // stored answers would become empty: nothing written
    Failed, // the store refused: nothing written
};

// What the person or the command line allowed.
struct Consent {
    bool oddAsEmpty = false; // cells that are no answer are stored as unanswered
    bool blankStored = false; // stored answers may be replaced by empty ones
};

struct Outcome {
    Status status = Status::Failed;
    QList<int> odd; // the items whose cell is no answer (stored as unanswered when Saved)
    QList<int> blanked; // the items whose stored answer goes (or would go: WouldBlank)
    QString error; // Failed, NoSubject
};

// Writes AnswerWorkbook::storedText of each of the 187 cells into the
// subject's Answer row (items 1-100) and Answer2 row (101-187), adding a
// missing row, all in one transaction: either every value is stored or
// none.  Cells that are no answer, and empty values over stored answers,
// are written only with the consent given.
Outcome save(const QString &code, const QStringList &cells, Consent consent = {});

} // namespace AnswerImport
