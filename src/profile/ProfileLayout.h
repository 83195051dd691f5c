#pragma once

#include <QRectF>
#include <QStringList>
#include <QVector>

// The computed geometry of a chart (bars, profile segments, second-order
// segments), in design twips.  It keeps its state between drawings: an end
// whose value is not a number stays where the previous drawing put it, so a
// stray text never stops or scrambles the picture.
class ProfileLayout
{
public:
    struct Segment {
        double x1 = qQNaN();
        double x2 = qQNaN();
        int y1 = 0;
        int y2 = 0;
        bool isPlaced() const { return !qIsNaN(x1) && !qIsNaN(x2); }
    };

    // A text that is a number as a whole (blanks around it allowed, Persian
    // digits allowed); false for empty or other texts.
    static bool toNumber(const QString &text, double *value);

    // Point formulas.
    static double barLength(double sten); // Frm2 bar width
    static double lineX(double sten); // frm3 profile
    static double secondOrderX(double score); // frm3 second-order chart
    static double pairedX(double sten); // Frm4 profiles
    static double pairedSecondOrderX(double v); // Frm4 second-order chart

    ProfileLayout();

    // Frm2: sixteen stens in factor order.
    void drawBars(const QStringList &stens);
    // frm3: sixteen stens and the five second-order scores.
    void drawLine(const QStringList &stens, const QStringList &secondOrder);
    // Frm4: both subjects' stens in factor order and their second-order scores.
    void drawPaired(
        const QStringList &stens1, const QStringList &second1, const QStringList &stens2, const QStringList &second2);

    // Bar k (0 = A): its width, NaN while never drawn, and its rectangle.
    double barWidth(int k) const { return m_bars.value(k, qQNaN()); }
    QRectF barRect(int k) const;

    // Profile segments joining factor k to k + 1 (index k, 0..14) and the
    // four second-order segments A-B, B-C, C-D, D-E, of subject 0 or 1.
    const QVector<Segment> &profile(int subject = 0) const { return m_profile[subject & 1]; }
    const QVector<Segment> &secondOrder(int subject = 0) const { return m_second[subject & 1]; }

private:
    QVector<double> m_bars;
    QVector<Segment> m_profile[2];
    QVector<Segment> m_second[2];
};
