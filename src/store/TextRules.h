#pragma once

#include <QString>

// Small text rules shared by every window.
namespace TextRules
{

// The number a text begins with, leading blanks skipped; a text without a
// leading number (an empty one too) is 0.  " 3" -> 3, "12ab" -> 12,
// "a" -> 0, "-2" -> -2, "2.5" -> 2.5.  Persian and Arabic-Indic digits count
// as digits.
double leadingValue(const QString &text);
// The same, truncated to a whole number.
int leadingNumber(const QString &text);

// Persian (۰–۹) and Arabic-Indic (٠–٩) digits replaced by ASCII digits.
QString toAsciiDigits(const QString &text);

// True for 0-9, ۰-۹ and ٠-٩.
bool isDigit(QChar c);

// Persian text is typed with the Persian yeh and kaf (ی, ک) or, from an
// Arabic keyboard or an older file, with the Arabic ones (ي, ك), which read
// as the same letters.  What is stored stays as typed; comparisons and
// documents go through these.
//
// The text with the Arabic yeh and kaf made Persian.
QString persianLetters(const QString &text);
// Every spelling of the text with either form of each yeh and kaf, the text
// itself first; with more than MaxVariableLetters such letters, only the
// text, its all-Persian and its all-Arabic spelling.
QStringList letterSpellings(const QString &text);
constexpr int MaxVariableLetters = 8;

} // namespace TextRules
