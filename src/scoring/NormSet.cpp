#include "scoring/NormSet.h"

QString normSetCaption(NormSet set)
{
    return set == NormSet::Iranian ? QStringLiteral("هنجار ايراني") : QStringLiteral("هنجار خارجي");
}
