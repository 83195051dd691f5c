/*
 * Parses answer text into one of three choices and converts between choices, digits and letters.
 * choiceOf does the parsing: it trims blanks and format marks, then accepts one digit read in the
 * given coding or one of the three letters. stored, value and isAnswered all go through it with
 * the stored coding.
 */
#include "store/AnswerValue.h"

#include "store/TextRules.h"

namespace AnswerValue
{

namespace
{
const QString Letters[] = { QStringLiteral("الف"), QStringLiteral("ب"), QStringLiteral("ج") };

// Blanks around a text typed by hand or read from a cell, and the invisible
// marks (direction marks, joiners) a Persian keyboard leaves there.
bool isBlank(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Format;
}

QStringView trimmed(const QString &text)
{
    QStringView v(text);
    while (!v.isEmpty() && isBlank(v.front()))
        v = v.mid(1);
    while (!v.isEmpty() && isBlank(v.back()))
        v.chop(1);
    return v;
}
} // namespace

int digitOf(int choice, Digits digits)
{
    if (choice < 0 || choice > 2)
        return 0;
    // Stored maps choices 0, 1, 2 to 3, 2, 1, and Sheet maps them to 1, 2, 3. Any other choice,
    // NoChoice included, gives 0, which is how value() reports no answer.
    return digits == Digits::Stored ? 3 - choice : choice + 1;
}

QString letter(int choice)
{
    return choice >= 0 && choice <= 2 ? Letters[choice] : QString();
}

int choiceOf(const QString &text, Digits digits)
{
    const QStringView t = trimmed(text);
    if (t.size() == 1 && TextRules::isDigit(t.front())) {
        // A digit outside 1..3, such as 0 or 4, matches no choice and falls to NoChoice.
        const int d = TextRules::toAsciiDigits(t.toString()).front().unicode() - '0';
        for (int choice = 0; choice < 3; ++choice)
            if (digitOf(choice, digits) == d)
                return choice;
        return NoChoice;
    }
    for (int choice = 0; choice < 3; ++choice)
        if (t == Letters[choice])
            return choice;
    return NoChoice;
}

QString stored(const QString &text)
{
    const int choice = choiceOf(text, Digits::Stored);
    return choice == NoChoice ? QString() : QString::number(digitOf(choice, Digits::Stored));
}

int value(const QString &storedText)
{
    return digitOf(choiceOf(storedText, Digits::Stored), Digits::Stored);
}

int value(const char *utf8, int size)
{
    // Stored answers are single ASCII digits: no decoding for those.
    if (size == 1)
        return utf8[0] >= '1' && utf8[0] <= '3' ? utf8[0] - '0' : 0;
    return size <= 0 ? 0 : value(QString::fromUtf8(utf8, size));
}

QString keyLine(int choice, Digits digits)
{
    return QStringLiteral("گزينه %1: %1 يا %2").arg(letter(choice)).arg(digitOf(choice, digits));
}

} // namespace AnswerValue
