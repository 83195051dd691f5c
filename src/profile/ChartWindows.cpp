#include "profile/ChartWindows.h"

#include "profile/Frm2.h"
#include "profile/Frm4.h"
#include "profile/frm3.h"

namespace ChartWindows {

QWidget *create(const QString &name, QWidget *scoringWindow, QWidget *parent)
{
    if (name == QLatin1String("Frm2"))
        return new Frm2(scoringWindow, parent);
    if (name == QLatin1String("frm3"))
        return new frm3(scoringWindow, parent);
    if (name == QLatin1String("Frm4"))
        return new Frm4(scoringWindow, parent);
    return nullptr;
}

} // namespace ChartWindows
