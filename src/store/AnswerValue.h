#pragma once

#include <QString>

// What an answer to an item is, said once for every path that reads,
// stores, counts or explains one (the workbook import, the answer sheet,
// the scoring, the blank template).
//
// An answer names one of the three choices: الف (a), ب (b) or ج (c).  A
// text is an answer when, blanks around it trimmed, it is a single digit 1,
// 2 or 3 (ASCII, Persian or Arabic-Indic) or one of the letters الف, ب, ج.
// Which choice a digit names depends on where it was written: in the store
// and in a workbook digits keep the stored coding (3 = الف, 2 = ب, 1 = ج);
// on the answer sheet's keyboard 1 = الف, as on the paper sheet.  Every
// other text, empty or not, is no answer: it earns no point and counts as
// unanswered.
namespace AnswerValue
{

enum class Digits {
    Stored, // 3 = الف, 2 = ب, 1 = ج
    Sheet, // 1 = الف, 2 = ب, 3 = ج
};

constexpr int NoChoice = -1;

// 0 for الف, 1 for ب, 2 for ج; NoChoice for a text that is no answer.
int choiceOf(const QString &text, Digits digits = Digits::Stored);
// The digit that names a choice (0..2) in that coding.
int digitOf(int choice, Digits digits);
// "الف", "ب", "ج"
QString letter(int choice);

// The stored text of what a workbook cell or typed text says: "3", "2" or
// "1", or empty when it is no answer.
QString stored(const QString &text);

// A stored value as the scoring reads it: 3, 2 or 1 for an answer, 0 for
// anything else (unanswered).
int value(const QString &storedText);
// The same for UTF-8 text as the store hands it out.
int value(const char *utf8, int size);
inline bool isAnswered(const QString &storedText)
{
    return value(storedText) != 0;
}

// How to write a choice in that coding, the letter first, in the words the
// answer sheet's key help and the blank template share: "گزينه الف: الف يا 3".
QString keyLine(int choice, Digits digits);

} // namespace AnswerValue
