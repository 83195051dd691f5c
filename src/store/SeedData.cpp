/*
 * Builds the placeholder text of a question and of its three choices, each starting with
 * PlaceholderMark; every item gets the same three choices.
 */
#include "store/SeedData.h"

namespace SeedData
{

QString itemText(int item)
{
    return QStringLiteral("%1 سؤال %2 — اين متن را با ويرايشگر سؤالها جايگزين کنيد").arg(PlaceholderMark).arg(item);
}

QStringList itemChoices(int item)
{
    Q_UNUSED(item)
    return { QStringLiteral("%1 گزينه الف").arg(PlaceholderMark), QStringLiteral("%1 گزينه ب").arg(PlaceholderMark),
        QStringLiteral("%1 گزينه ج").arg(PlaceholderMark) };
}

} // namespace SeedData
