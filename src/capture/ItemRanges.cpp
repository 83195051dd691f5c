/*
 * Turns a list of item numbers into a short text: sorted, duplicates removed, runs of three or
 * more consecutive numbers joined as a range, and the pieces separated in the current language.
 */
#include "capture/ItemRanges.h"

#include "store/Language.h"

#include <QStringList>
#include <algorithm>

namespace ItemRanges
{

// The list is taken by value and sorted in place: {9, 5, 6, 7, 3, 3} becomes 3, 5, 6, 7, 9 and
// gives "3، 5 تا 7، 9"; a run of two, such as 5, 6, stays as two numbers.
QString text(QList<int> items, int limit)
{
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    QStringList pieces;
    for (int i = 0; i < items.size();) {
        int j = i;
        while (j + 1 < items.size() && items[j + 1] == items[j] + 1)
            ++j;
        if (j - i >= 2) {
            pieces
                << Language::pick(QStringLiteral("%1 تا %2"), QStringLiteral("%1 to %2")).arg(items[i]).arg(items[j]);
        } else {
            for (int k = i; k <= j; ++k)
                pieces << QString::number(items[k]);
        }
        i = j + 1;
    }
    // limit counts pieces, not numbers: a range counts as one piece.
    if (pieces.size() > limit) {
        pieces = pieces.mid(0, limit);
        pieces << QStringLiteral("…");
    }
    return pieces.join(Language::pick(QStringLiteral("، "), QStringLiteral(", ")));
}

} // namespace ItemRanges
