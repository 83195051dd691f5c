/*
 * Formats the unanswered count and its caveat with ItemCount and Limit, and reads a count back
 * from window text.
 */
#include "scoring/Unanswered.h"

#include "store/TextRules.h"

namespace Unanswered
{

QString countLine(int count)
{
    return QStringLiteral("سوالهاي بي پاسخ: %1 از %2").arg(count).arg(ItemCount);
}

QString caveat(int count)
{
    return QStringLiteral("%1 سوال از %2 سوال بي پاسخ مانده است (بيش از %3)؛ اين نيمرخ ممکن است معتبر نباشد و "
                          "تفسير نمي شود.")
        .arg(count)
        .arg(ItemCount)
        .arg(Limit);
}

int fromText(const QString &text)
{
    const QString t = TextRules::toAsciiDigits(text.trimmed());
    bool ok = false;
    const int n = t.toInt(&ok);
    // Empty, non-numeric or negative text gives -1.
    return ok && n >= 0 ? n : -1;
}

} // namespace Unanswered
