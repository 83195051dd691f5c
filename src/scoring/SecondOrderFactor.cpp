/*
 * Derives eight second-order scores from sixteen stens, each a weighted sum plus a constant that
 * fromSum rounds. compute gets each factor's weights through weights(). Flexibility, Independence
 * and Adjustment have a separate table for each sex, and the other factors share one. compute
 * rejects any sex text other than the exact Male or Female strings. caption and englishName give
 * the display names in enum order.
 */
#include "scoring/SecondOrderFactor.h"

namespace SecondOrder
{

namespace
{

using W = Weights;
//                A   B   C   E   F   G   H   I   L   M   N   O  Q1  Q2  Q3  Q4   constant
const W extraversion { { +3, 0, 0, 0, +4, 0, +4, 0, 0, 0, 0, 0, 0, -4, 0, 0 }, +17 };
const W anxiety { { 0, 0, -3, 0, 0, 0, -1, 0, +1, 0, 0, +3, 0, 0, -1, +3 }, +44 };
const W flexibilityM { { -2, 0, 0, 0, +2, 0, 0, -6, 0, -4, 0, 0, -2, 0, 0, 0 }, +121 };
const W flexibilityF { { -1, 0, 0, +4, +2, 0, 0, -6, +2, -4, 0, 0, 0, 0, 0, 0 }, +72 };
const W independenceM { { +1, 0, 0, +5, 0, 0, +3, 0, +2, 0, -1, -2, +2, +1, 0, 0 }, +6 };
const W independenceF { { 0, 0, 0, +5, 0, -1, +3, 0, 0, +2, 0, 0, +4, +1, 0, 0 }, -22 };
const W instinctControl { { 0, 0, 0, 0, 0, +7, 0, 0, 0, 0, 0, 0, 0, 0, +5, 0 }, -11 };
const W adjustmentM { { 0, +1, +3, +2, +4, +1, -1, -2, 0, 0, 0, -3, -1, 0, 0, -1 }, +44 };
const W adjustmentF { { 0, +1, -3, +2, +4, +1, -3, -2, 0, 0, 0, -3, -1, 0, 0, -4 }, +44 };
const W leadership { { 0, +1, +1, +1, +2, +2, +2, -1, 0, -1, +1, -2, 0, 0, +2, -1 }, +17 };
const W creativity { { -3, +3, 0, +2, -3, 0, +2, +3, 0, +2, -2, 0, +2, +3, 0, 0 }, +6 };

} // namespace

QString caption(SecondOrderFactor f)
{
    static const QStringList captions { "برون گرايي", "اضطراب", "انعطاف پذيري", "استقلال", "کنترل غرايز", "سازگاري",
        "قدرت رهبري", "خلاقيت" };
    return captions.value(int(f));
}

QString englishName(SecondOrderFactor f)
{
    static const QStringList names { "Extraversion", "Anxiety", "Flexibility", "Independence", "InstinctControl",
        "Adjustment", "Leadership", "Creativity" };
    return names.value(int(f));
}

Weights weights(SecondOrderFactor f, bool female)
{
    switch (f) {
    case SecondOrderFactor::Extraversion:
        return extraversion;
    case SecondOrderFactor::Anxiety:
        return anxiety;
    case SecondOrderFactor::Flexibility:
        return female ? flexibilityF : flexibilityM;
    case SecondOrderFactor::Independence:
        return female ? independenceF : independenceM;
    case SecondOrderFactor::InstinctControl:
        return instinctControl;
    case SecondOrderFactor::Adjustment:
        return female ? adjustmentF : adjustmentM;
    case SecondOrderFactor::Leadership:
        return leadership;
    case SecondOrderFactor::Creativity:
        return creativity;
    }
    // Reached only for a value outside the enum; the zero weights and constant make its sum 0.
    return {};
}

int fromSum(int sum)
{
    // Floor division, then the remainder 0..9 decides the rounding.
    int q = sum / 10;
    // C++ division truncates toward zero, so a negative sum needs its remainder shifted into 0..9:
    // -15 gives q = -1, r = -5, corrected to q = -2, r = 5, and since -2 is even it stays -2.
    int r = sum % 10;
    if (r < 0) {
        r += 10;
        --q;
    }
    // 45 stays 4 (half, even q), 55 becomes 6 (half, odd q), 46 becomes 5.
    if (r > 5 || (r == 5 && (q % 2 != 0)))
        ++q;
    return qMin(q, 10);
}

std::optional<SecondOrderValues> compute(const FactorValues &stens, const QString &sex)
{
    if (sex != Male && sex != Female)
        return std::nullopt;
    const bool female = sex == Female;
    SecondOrderValues out {};
    for (int i = 0; i < Count; ++i) {
        const Weights w = weights(SecondOrderFactor(i), female);
        int sum = w.constant;
        for (int f = 0; f < Factor::Count; ++f)
            sum += w.sten[f] * stens[f];
        out[i] = fromSum(sum);
    }
    return out;
}

} // namespace SecondOrder
