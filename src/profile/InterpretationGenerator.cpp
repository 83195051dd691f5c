/*
 * Builds the narrative interpretation. When too many items are unanswered, the result is only the
 * caveat. Otherwise it is the warning followed by one paragraph per value: the Tafsir up or down
 * paragraph for that row id, or a fixed sentence for a value in the normal band. Lines end in
 * CRLF.
 */
#include "profile/InterpretationGenerator.h"

#include "profile/ChartGeometry.h"
#include "profile/TafsirSource.h"
#include "scoring/Unanswered.h"
#include "store/TextRules.h"

const QString InterpretationGenerator::LineBreak = QStringLiteral("\r\n");

QString InterpretationGenerator::warning()
{
    return QStringLiteral("اين يك تفسير سيستمي مي باشد و حتما بايد توسط يك روانشناس مجرب تائيد گردد.");
}

QString InterpretationGenerator::normalSentence(int id)
{
    static const QStringList secondOrder { QStringLiteral("برونگرايي / درونگرايي"), QStringLiteral("اضطراب"),
        QStringLiteral("يكدندگي / پذيرندگي"), QStringLiteral("مستقل / وابسته"),
        QStringLiteral("خويشتن دار / كنترل پايين") };
    QString scale;
    // Ids 1–16 map to the factor letters and 17–21 to the five second-order names. For example, id
    // 17 uses the first name. Any other id gives an empty sentence.
    if (id >= 1 && id <= ChartGeometry::FactorCount)
        scale = ChartGeometry::factorLetters()[id - 1];
    else if (id > ChartGeometry::FactorCount && id <= ChartGeometry::FactorCount + secondOrder.size())
        scale = secondOrder[id - ChartGeometry::FactorCount - 1];
    else
        return {};
    return QStringLiteral(" آزمودني در عامل ") + scale + QStringLiteral(" در محدوده نرمال قرار دارد ");
}

InterpretationGenerator::Band InterpretationGenerator::band(const QString &value)
{
    // Values below 4 are low and values above 7 are high. For example, "7.5" is high, "4" and "7"
    // are normal, and "3.9" is low.
    const double v = TextRules::leadingValue(value);
    if (v < 4)
        return Low;
    return v > 7 ? High : Normal;
}

QString InterpretationGenerator::generate(
    const QStringList &values, TafsirSource &source, bool blankAfterLast, int unanswered)
{
    // With too many unanswered items, the source is not read at all.
    if (Unanswered::tooMany(unanswered))
        return Unanswered::caveat(unanswered) + LineBreak;
    // The source is reread on every call, so the paragraphs reflect its current rows.
    source.reread();
    QString out = warning() + LineBreak + LineBreak;
    for (int i = 0; i < values.size(); ++i) {
        const int id = i + 1;
        QString up, down;
        source.paragraphs(id, &up, &down); // a missing row gives an empty paragraph
        switch (band(values[i])) {
        case Low:
            out += down;
            break;
        case Normal:
            out += normalSentence(id);
            break;
        case High:
            out += up;
            break;
        }
        out += LineBreak;
        // Each paragraph ends in one CRLF, and a second CRLF follows every paragraph except the
        // last. The last gets one too only when blankAfterLast is set. For example, two values
        // without it give P1\r\n\r\nP2\r\n.
        if (blankAfterLast || i + 1 < values.size())
            out += LineBreak;
    }
    return out;
}
