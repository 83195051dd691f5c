/*
 * Both compute overloads turn answers into raw scores through ScoringKey and pass them to fromRaw,
 * which converts them into stens under each norm set.
 */
#include "scoring/FactorScores.h"

#include "scoring/NormTable.h"

FactorScores FactorScores::compute(const QStringList &answers, const QString &sex)
{
    return fromRaw(ScoringKey::rawScores(answers), sex);
}

FactorScores FactorScores::compute(const AnswerValues &answers, const QString &sex)
{
    return fromRaw(ScoringKey::rawScores(answers), sex);
}

FactorScores FactorScores::fromRaw(const FactorValues &raw, const QString &sex)
{
    FactorScores s;
    s.raw = raw;
    s.iranian = NormTable::stens(NormSet::Iranian, raw);
    s.foreign = NormTable::stens(NormSet::Foreign, raw);
    // Second-order scores come from the Iranian stens only, not from the foreign ones.
    s.secondOrder = SecondOrder::compute(s.iranian, sex);
    return s;
}
