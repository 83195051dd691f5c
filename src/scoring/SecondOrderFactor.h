#pragma once

#include "scoring/ScoringKey.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The eight second-order scores, in the order they are computed and written.
enum class SecondOrderFactor {
    Extraversion,
    Anxiety,
    Flexibility,
    Independence,
    InstinctControl,
    Adjustment,
    Leadership,
    Creativity,
};

using SecondOrderValues = std::array<int, 8>;

namespace SecondOrder
{

constexpr int Count = 8;
inline const QString Male = QStringLiteral("مرد");
inline const QString Female = QStringLiteral("زن");

QString caption(SecondOrderFactor f); // "برون گرايي", ...
QString englishName(SecondOrderFactor f); // "Extraversion", ...

// Weights of the sixteen Iranian stens and the constant for one sex
// ("مرد" or "زن").
struct Weights {
    std::array<int, Factor::Count> sten;
    int constant;
};
Weights weights(SecondOrderFactor f, bool female);

// sum / 10 rounded to the nearest whole number, halves to the even
// neighbour, then cut to at most 10 (no lower limit).
int fromSum(int sum);

// The eight scores from the sixteen Iranian stens; none when the sex is
// neither "مرد" nor "زن".
std::optional<SecondOrderValues> compute(const FactorValues &iranianStens, const QString &sex);

} // namespace SecondOrder
