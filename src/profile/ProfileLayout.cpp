/*
 * Turns holder texts into chart coordinates in design twips. The bar profile gets bar lengths; the
 * line and paired profiles get segments joining consecutive factors and consecutive second-order
 * scores. Bars start as NaN. A bar or profile end whose text does not parse keeps the value it
 * already had, while second-order ends that do not parse are placed at the border.
 */
#include "profile/ProfileLayout.h"

#include "profile/ChartGeometry.h"
#include "store/TextRules.h"

#include <QLocale>

using namespace ChartGeometry;

bool ProfileLayout::toNumber(const QString &text, double *value)
{
    // Digits are mapped to ASCII first. The C locale makes "." the decimal point on any system,
    // and NaN or infinity is refused so it never becomes a coordinate.
    const QString t = TextRules::toAsciiDigits(text).trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || qIsNaN(v) || qIsInf(v))
        return false;
    *value = v;
    return true;
}

double ProfileLayout::barLength(double sten)
{
    // For example, sten 5 gives 5 × 617 = 3085 twips.
    return sten * StenStep;
}

double ProfileLayout::lineX(double sten)
{
    // For example, sten 5 gives 3085 + 2550 = 5635.
    return sten * StenStep + LineOrigin;
}

double ProfileLayout::secondOrderX(double score)
{
    // For example, score 1 gives 400 + 3705 = 4105, which is kept. Score 0 gives 3705, which is
    // below SecondFloor 4095, so the point goes to SecondBorder 3870.
    const double u = score * SecondStep + SecondOrigin;
    return u < SecondFloor ? SecondBorder : u;
}

double ProfileLayout::pairedX(double sten)
{
    return sten * StenStep + PairedOrigin;
}

double ProfileLayout::pairedSecondOrderX(double v)
{
    // Here the floor and the border are the same value. For example, 0 gives 4050, which is raised
    // to 4275, while 1 gives 4450.
    const double q = v * SecondStep + PairedSecondOrigin;
    return q < PairedSecondBorder ? PairedSecondBorder : q;
}

ProfileLayout::ProfileLayout()
    : m_bars(FactorCount, qQNaN())
{
    for (int s = 0; s < 2; ++s) {
        m_profile[s].resize(FactorCount - 1);
        m_second[s].resize(SecondOrderCount - 1);
    }
}

QRectF ProfileLayout::barRect(int k) const
{
    const double w = barWidth(k);
    // A NaN width, or k outside 0…15, gives an empty rectangle.
    if (qIsNaN(w) || k < 0 || k >= FactorCount)
        return {};
    const int top = BarTops[k];
    // The bar fills its row band, leaving a small margin below.
    const int bottom = BarRowLines[k + 3];
    // For example, with k = 0 the top is 2085 and the bottom is BarRowLines[3] = 2355. That gives
    // 2355 − 2085 − 25 = 245, which the bounds raise to 250.
    const int height = qBound(250, bottom - top - 25, 315);
    // Row B (k = 1) starts 15 twips further left than the other rows.
    return QRectF(k == 1 ? BarLeftB : BarLeft, top, w, height);
}

void ProfileLayout::drawBars(const QStringList &stens)
{
    for (int k = 0; k < FactorCount; ++k) {
        double s = 0;
        // A missing, non-numeric or negative sten leaves that bar's length as it was.
        if (toNumber(stens.value(k), &s) && s >= 0)
            m_bars[k] = barLength(s);
    }
}

namespace
{

template <typename Ends>
void placeProfile(
    QVector<ProfileLayout::Segment> &segs, const Ends &ends, const QStringList &stens, double (*x)(double))
{
    // Segment k − 1 joins factor k − 1 to factor k, at the row heights taken from ends. An end
    // whose sten does not parse keeps its previous x.
    for (int k = 1; k < FactorCount; ++k) {
        ProfileLayout::Segment &seg = segs[k - 1];
        seg.y1 = ends[k - 1][0];
        seg.y2 = ends[k - 1][1];
        double s = 0;
        if (ProfileLayout::toNumber(stens.value(k - 1), &s))
            seg.x1 = x(s);
        if (ProfileLayout::toNumber(stens.value(k), &s))
            seg.x2 = x(s);
    }
}

} // namespace

void ProfileLayout::drawLine(const QStringList &stens, const QStringList &secondOrder)
{
    placeProfile(m_profile[0], LineEnds, stens, &ProfileLayout::lineX);
    // A second-order score that is not a number is drawn at the left border.
    for (int i = 0; i < SecondOrderCount - 1; ++i) {
        Segment &seg = m_second[0][i];
        seg.y1 = SecondEnds[i][0];
        seg.y2 = SecondEnds[i][1];
        double v = 0;
        seg.x1 = toNumber(secondOrder.value(i), &v) ? secondOrderX(v) : double(SecondBorder);
        seg.x2 = toNumber(secondOrder.value(i + 1), &v) ? secondOrderX(v) : double(SecondBorder);
    }
}

void ProfileLayout::drawPaired(
    const QStringList &stens1, const QStringList &second1, const QStringList &stens2, const QStringList &second2)
{
    placeProfile(m_profile[0], PairedEnds1, stens1, &ProfileLayout::pairedX);
    placeProfile(m_profile[1], PairedEnds2, stens2, &ProfileLayout::pairedX);
    // Unlike the line profile, a parsed value that lands left of the border is also moved to the
    // border below.
    const QStringList *scores[2] = { &second1, &second2 };
    for (int s = 0; s < 2; ++s) {
        const auto &ends = s == 0 ? PairedSecondEnds1 : PairedSecondEnds2;
        for (int i = 0; i < SecondOrderCount - 1; ++i) {
            Segment &seg = m_second[s][i];
            seg.y1 = ends[i][0];
            seg.y2 = ends[i][1];
            double v = 0;
            if (toNumber(scores[s]->value(i), &v))
                seg.x1 = pairedSecondOrderX(v);
            if (toNumber(scores[s]->value(i + 1), &v))
                seg.x2 = pairedSecondOrderX(v);
            // An end never placed, or left of the border, goes to the border.
            if (qIsNaN(seg.x1) || seg.x1 < PairedSecondBorder)
                seg.x1 = PairedSecondBorder;
            if (qIsNaN(seg.x2) || seg.x2 < PairedSecondBorder)
                seg.x2 = PairedSecondBorder;
        }
    }
}
