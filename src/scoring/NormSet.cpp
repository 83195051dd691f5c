/*
 * Builds the captions of the two norm sets and the chart titles made from them; the paired chart
 * title always uses the Iranian caption.
 */
#include "scoring/NormSet.h"

QString normSetCaption(NormSet set)
{
    return set == NormSet::Iranian ? QStringLiteral("هنجار ايراني") : QStringLiteral("هنجار خارجي");
}

QString chartTitle(NormSet set)
{
    return QStringLiteral("نمودار با ") + normSetCaption(set);
}

QString pairedChartTitle()
{
    return QStringLiteral("نمودار زوجي با ") + normSetCaption(NormSet::Iranian);
}
