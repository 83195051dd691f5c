#include "store/TextRules.h"

namespace TextRules
{

bool isDigit(QChar c)
{
    const ushort u = c.unicode();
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
    return any ? sign * value : 0.0;
}

int leadingNumber(const QString &text)
{
    return int(leadingValue(text));
}

} // namespace TextRules
