#include "store/StoreError.h"

#include "store/DataFolder.h"

#include <QChar>

namespace StoreError
{

namespace
{
const QChar Mark(0x200F); // RIGHT-TO-LEFT MARK: ends every sentence made here

bool has(const QString &text, const char *word)
{
    return text.contains(QLatin1String(word), Qt::CaseInsensitive);
}
} // namespace

bool isLocked(const QString &driverText)
{
    return has(driverText, "locked") || has(driverText, "busy");
}

bool isDescribed(const QString &text)
{
    const int end = text.indexOf(QLatin1Char('\n'));
    return (end < 0 ? text : text.left(end)).endsWith(Mark);
}

QString describe(const QString &driverText, const QString &fileName)
{
    if (isDescribed(driverText))
        return driverText;
    const QString file = fileName.isEmpty()
        ? QStringLiteral("فايل داده ها")
        : QStringLiteral("فايل داده ها (%1)").arg(DataFolder::displayPath(fileName));
    QString sentence;
    if (isLocked(driverText))
        sentence = QStringLiteral("%1 در دست برنامه ديگري است؛ آن برنامه را ببنديد و دوباره تلاش کنيد.").arg(file);
    else if (has(driverText, "readonly") || has(driverText, "read-only") || has(driverText, "permission"))
        sentence = QStringLiteral("%1 را نمي توان نوشت: فقط خواندني است يا اجازه نوشتن در آن نيست.").arg(file);
    else if (has(driverText, "full"))
        sentence = QStringLiteral("جاي خالي ديسک براي %1 تمام شده است.").arg(file);
    else if (has(driverText, "malformed") || has(driverText, "corrupt") || has(driverText, "not a database"))
        sentence = QStringLiteral("%1 آسيب ديده است؛ آن را از نسخه پشتيبان بازگردانيد.").arg(file);
    else if (has(driverText, "unable to open") || has(driverText, "not open"))
        sentence = QStringLiteral("%1 باز نمي شود.").arg(file);
    else if (has(driverText, "no such") || has(driverText, "no column") || has(driverText, "no table"))
        sentence = QStringLiteral("%1 کامل نيست (جدول يا ستوني در آن نيست).").arg(file);
    else
        sentence = QStringLiteral("خواندن يا نوشتن %1 انجام نشد.").arg(file);
    const QString detail = driverText.trimmed();
    return sentence + Mark + (detail.isEmpty() ? QString() : QLatin1Char('\n') + detail);
}

} // namespace StoreError
