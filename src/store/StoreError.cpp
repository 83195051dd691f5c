/*
 * Turns a database driver's error text into one sentence for the user, chosen from fixed phrasings
 * by case-insensitive keywords in the text. The sentence names the data file when one is given. An
 * invisible right-to-left mark closes the sentence, and the driver's own trimmed text follows on a
 * second line. isDescribed finds that mark, so describe leaves an already-described text
 * unchanged.
 */
#include "store/StoreError.h"

#include "store/DataFolder.h"
#include "store/Language.h"

#include <QChar>

namespace StoreError
{

namespace
{
// Placed at the end of the sentence, before the newline, so that isDescribed can find it at the
// end of the first line.
const QChar Mark(0x200F); // RIGHT-TO-LEFT MARK: ends every sentence made here

bool has(const QString &text, const char *word)
{
    return text.contains(QLatin1String(word), Qt::CaseInsensitive);
}
} // namespace

bool isLocked(const QString &driverText)
{
    // A match on either word counts, whatever its case, such as "database is locked".
    return has(driverText, "locked") || has(driverText, "busy");
}

bool isDescribed(const QString &text)
{
    const int end = text.indexOf(QLatin1Char('\n'));
    // Only the first line is checked, because the driver's detail follows on the second.
    return (end < 0 ? text : text.left(end)).endsWith(Mark);
}

QString describe(const QString &driverText, const QString &fileName)
{
    // An error that is passed up through several callers keeps its single sentence instead of
    // being wrapped again.
    if (isDescribed(driverText))
        return driverText;
    const QString file = fileName.isEmpty()
        ? Language::pick(QStringLiteral("فايل داده ها"), QStringLiteral("the data file"))
        : Language::pick(QStringLiteral("فايل داده ها (%1)"), QStringLiteral("the data file (%1)"))
              .arg(DataFolder::displayPath(fileName));
    QString sentence;
    // The first matching group wins, so the order matters. A text containing both "locked" and
    // "readonly" gets the lock sentence.
    if (isLocked(driverText))
        sentence = Language::pick(QStringLiteral("%1 در دست برنامه ديگري است؛ آن برنامه را ببنديد و دوباره تلاش کنيد."),
            QStringLiteral("%1 is held by another program; close that program and try again."))
                       .arg(file);
    else if (has(driverText, "readonly") || has(driverText, "read-only") || has(driverText, "permission"))
        sentence = Language::pick(QStringLiteral("%1 را نمي توان نوشت: فقط خواندني است يا اجازه نوشتن در آن نيست."),
            QStringLiteral("%1 cannot be written: it is read-only or writing to it is not allowed."))
                       .arg(file);
    else if (has(driverText, "full"))
        sentence = Language::pick(
            QStringLiteral("جاي خالي ديسک براي %1 تمام شده است."), QStringLiteral("the disk has no room left for %1."))
                       .arg(file);
    else if (has(driverText, "malformed") || has(driverText, "corrupt") || has(driverText, "not a database"))
        sentence = Language::pick(QStringLiteral("%1 آسيب ديده است؛ آن را از نسخه پشتيبان بازگردانيد."),
            QStringLiteral("%1 is damaged; restore it from a backup."))
                       .arg(file);
    else if (has(driverText, "unable to open") || has(driverText, "not open"))
        sentence = Language::pick(QStringLiteral("%1 باز نمي شود."), QStringLiteral("%1 does not open.")).arg(file);
    else if (has(driverText, "no such") || has(driverText, "no column") || has(driverText, "no table"))
        sentence = Language::pick(QStringLiteral("%1 کامل نيست (جدول يا ستوني در آن نيست)."),
            QStringLiteral("%1 is incomplete (a table or a column is missing)."))
                       .arg(file);
    else
        sentence = Language::pick(
            QStringLiteral("خواندن يا نوشتن %1 انجام نشد."), QStringLiteral("reading or writing %1 failed."))
                       .arg(file);
    const QString detail = driverText.trimmed();
    // For example, "database is locked" with "DBpalor.mdb" gives the lock sentence, the mark, a
    // newline and then "database is locked". An empty driver text gives the sentence and mark with
    // no second line.
    return sentence + Mark + (detail.isEmpty() ? QString() : QLatin1Char('\n') + detail);
}

} // namespace StoreError
