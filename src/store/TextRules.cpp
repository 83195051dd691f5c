/*
 * Holds shared text helpers. The first group treats the Arabic and Persian forms of yeh and kaf as
 * one letter: it maps text to the Persian forms, or lists every mixed spelling so that stored text
 * in either form can be matched. The second group reads digits: Persian and Arabic-Indic digits
 * are made ASCII, and leadingValue then parses the number at the start of the text.
 */
#include "store/TextRules.h"

#include <QStringList>

namespace TextRules
{

namespace
{
// These are the Unicode code points of the two forms of each letter.
constexpr ushort ArabicYeh = 0x064A, PersianYeh = 0x06CC, ArabicKaf = 0x0643, PersianKaf = 0x06A9;

// The other form of a yeh or kaf, or 0.
ushort otherForm(ushort u)
{
    switch (u) {
    case ArabicYeh:
        return PersianYeh;
    case PersianYeh:
        return ArabicYeh;
    case ArabicKaf:
        return PersianKaf;
    case PersianKaf:
        return ArabicKaf;
    }
    // 0 means the character has no other form; letterSpellings uses this as a yes/no test.
    return 0;
}

// The text with every yeh and kaf in one form: the Persian or the Arabic.
QString inOneForm(const QString &text, bool persian)
{
    // With persian true, the Arabic forms are the ones replaced; with false, the Persian forms
    // are.
    const ushort yeh = persian ? ArabicYeh : PersianYeh, kaf = persian ? ArabicKaf : PersianKaf;
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() == yeh || c.unicode() == kaf)
            c = QChar(otherForm(c.unicode()));
    return out;
}
} // namespace

QString persianLetters(const QString &text)
{
    return inOneForm(text, true);
}

QStringList letterSpellings(const QString &text)
{
    QVector<int> places;
    for (int i = 0; i < text.size(); ++i)
        if (otherForm(text[i].unicode()))
            places << i;
    // Above the limit, the text, its all-Persian form and its all-Arabic form are kept, with
    // duplicates dropped, so at most 3 spellings. An all-Persian text gives only 2.
    if (places.size() > MaxVariableLetters) {
        QStringList out { text };
        for (const QString &s : { inOneForm(text, true), inOneForm(text, false) })
            if (!out.contains(s))
                out << s;
        return out;
    }
    QStringList out;
    // Each set bit flips one letter, and mask 0 changes nothing, so the text itself comes first.
    // Two variable letters give 4 spellings; the cap of 8 allows at most 256.
    for (int mask = 0; mask < (1 << places.size()); ++mask) {
        QString s = text;
        for (int bit = 0; bit < places.size(); ++bit)
            if (mask & (1 << bit))
                s[places[bit]] = QChar(otherForm(s[places[bit]].unicode()));
        out << s;
    }
    return out;
}

bool isDigit(QChar c)
{
    const ushort u = c.unicode();
    // ASCII 0-9, Persian digits U+06F0..U+06F9 and Arabic-Indic digits U+0660..U+0669.
    return (u >= '0' && u <= '9') || (u >= 0x06F0 && u <= 0x06F9) || (u >= 0x0660 && u <= 0x0669);
}

QString toAsciiDigits(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const ushort u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar('0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar('0' + (u - 0x0660));
    }
    return out;
}

double leadingValue(const QString &text)
{
    const QString s = toAsciiDigits(text);
    int i = 0;
    const int n = s.size();
    // Only spaces and tabs are skipped, so a text that starts with a newline gives 0.
    while (i < n && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t')))
        ++i;
    double sign = 1;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        if (s[i] == QLatin1Char('-'))
            sign = -1;
        ++i;
    }
    double value = 0;
    bool any = false;
    // The digits are already ASCII here. The check below 128 keeps out other Unicode digits that
    // isDigit() accepts.
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        value = value * 10 + (s[i].unicode() - '0');
        any = true;
        ++i;
    }
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        double scale = 0.1;
        while (i < n && s[i].unicode() >= '0' && s[i].unicode() <= '9') {
            value += (s[i].unicode() - '0') * scale;
            scale /= 10;
            any = true;
            ++i;
        }
    }
    // A sign or point with no digit, as in "-" or ".", gives 0. Fraction digits alone count, so
    // "-.5" gives -0.5.
    return any ? sign * value : 0.0;
}

int leadingNumber(const QString &text)
{
    // The cast truncates toward zero: "-2.7" gives -2.
    return int(leadingValue(text));
}

} // namespace TextRules
