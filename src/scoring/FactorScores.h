#pragma once

#include "scoring/NormSet.h"
#include "scoring/ScoringKey.h"
#include "scoring/SecondOrderFactor.h"

#include <optional>

// All scores of one subject: sixteen raw scores, sixteen stens under each
// norm set (factor order A..Q4) and the eight second-order scores.
struct FactorScores {
    FactorValues raw {};
    FactorValues iranian {};
    FactorValues foreign {};
    std::optional<SecondOrderValues> secondOrder; // none unless the sex is "مرد" or "زن"

    const FactorValues &stens(NormSet set) const { return set == NormSet::Iranian ? iranian : foreign; }

    // The whole computation from the answers of items 1..187 (answers[0] is
    // item 1) and the sex as the subject record holds it.
    static FactorScores compute(const QStringList &answers, const QString &sex);
    static FactorScores compute(const AnswerValues &answers, const QString &sex);

    // Stens and second-order scores from raw scores as they stand.
    static FactorScores fromRaw(const FactorValues &raw, const QString &sex);
};
