#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

// The sixteen primary factors, always in this order.
namespace Factor
{
constexpr int Count = 16;
// "A", "B", "C", "E", "F", "G", "H", "I", "L", "M", "N", "O", "Q1", "Q2", "Q3", "Q4"
const QStringList &names();
inline QString name(int factor)
{
    return names().value(factor);
}
} // namespace Factor

using FactorValues = std::array<int, Factor::Count>;

// The answer values of items 1..187 (index 0 is item 1): 3, 2 or 1 for
// choices a, b and c, 0 for an item without an answer (AnswerValue::value).
using AnswerValues = std::array<quint8, 187>;

// One rule of the key: answering `answer` ("3" a, "2" b, "1" c) to `item`
// gives `points` to `factor`.
struct KeyRule {
    int item;
    int answer;
    int factor;
    int points;
};

// The fixed scoring key of the questionnaire: 355 rules over items 3..186.
// Items 1, 2 and 187 count for no factor.
class ScoringKey
{
public:
    static const QVector<KeyRule> &rules();

    // The factor of an item (0..15), or -1 for an item that counts nowhere.
    static int factorOf(int item);

    // Sixteen raw scores from the stored answers of items 1..187
    // (answers[0] is item 1; missing entries count as empty).  What counts
    // as an answer is AnswerValue's: " 3" and "الف" are 3; "4", "a", "0",
    // "3x" and "" are no answer and give nothing.
    static FactorValues rawScores(const QStringList &answers);
    static FactorValues rawScores(const AnswerValues &values);
};
