#pragma once

#include <QString>

// The two norm sets a raw score is converted against.
enum class NormSet { Iranian, Foreign };

// "هنجار ايراني" / "هنجار خارجي"
QString normSetCaption(NormSet set);

// The title of a chart drawn against the norm set: "نمودار با هنجار ايراني" /
// "نمودار با هنجار خارجي".
QString chartTitle(NormSet set);
// The paired chart's title (it always uses the Iranian norms).
QString pairedChartTitle();
