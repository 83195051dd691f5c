/*
 * Finds subject records by a typed code, trying each digit spelling of it in turn as a RecordSet
 * filter.
 */
#include "store/CodeLookup.h"

#include "store/RecordSet.h"
#include "store/TextRules.h"

namespace CodeLookup
{

namespace
{
QString withDigits(const QString &ascii, char16_t zero)
{
    QString out = ascii;
    for (QChar &c : out)
        if (c.unicode() >= '0' && c.unicode() <= '9')
            c = QChar(char16_t(zero + (c.unicode() - '0')));
    return out;
}
} // namespace

QStringList spellings(const QString &typed)
{
    const QString ascii = TextRules::toAsciiDigits(typed.trimmed());
    QStringList out { typed, typed.trimmed(), ascii, withDigits(ascii, u'\u06F0'), withDigits(ascii, u'\u0660') };
    out.removeDuplicates();
    // Drops the empty spelling left by blank input.
    out.removeAll(QString());
    return out;
}

QString filter(RecordSet &rs, const QString &typed, const QString &column)
{
    for (const QString &code : spellings(typed))
        if (rs.setFilter(column, code) && rs.hasCurrent())
            return code;
    rs.setFilter(column, typed);
    return {};
}

} // namespace CodeLookup
