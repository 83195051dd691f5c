/*
 * Turns answers into sixteen raw factor scores. rules() expands the polar keys of fifteen factors
 * and the one-answer keys of B into a flat list of item, answer, factor and points. lookup() folds
 * that list once into per-item tables, which factorOf and rawScores read. The text overload of
 * rawScores first maps each answer to 3, 2, 1 or 0 through AnswerValue, then scores like the array
 * overload.
 */
#include "scoring/ScoringKey.h"

#include "store/AnswerValue.h"
#include "store/Schema.h"

namespace Factor
{
const QStringList &names()
{
    static const QStringList list { "A", "B", "C", "E", "F", "G", "H", "I", "L", "M", "N", "O", "Q1", "Q2", "Q3",
        "Q4" };
    return list;
}
} // namespace Factor

namespace
{

// Every factor but B: items keyed towards choice a ("3" = 2 points,
// "2" = 1 point) and items keyed towards choice c ("1" = 2, "2" = 1).
struct PolarKey {
    int factor;
    std::initializer_list<int> towardsA;
    std::initializer_list<int> towardsC;
};

// Row i is not factor i: B has no row, so row 1 holds factor 2 (C).
const PolarKey &polarKey(int i)
{
    static const PolarKey keys[] = {
        { 0, { 3, 52, 101, 126, 176 }, { 26, 27, 51, 76, 151 } }, // A
        { 2, { 4, 30, 55, 104, 105, 130, 179 }, { 5, 29, 79, 80, 129, 154 } }, // C
        { 3, { 7, 56, 131, 155, 156, 180, 181 }, { 6, 31, 32, 57, 81, 106 } }, // E
        { 4, { 33, 58, 83, 132, 133, 182, 183 }, { 8, 82, 107, 108, 157, 158 } }, // F
        { 5, { 109, 134, 160, 184, 185 }, { 9, 34, 59, 84, 159 } }, // G
        { 6, { 10, 36, 110, 111, 135, 136, 186 }, { 35, 60, 61, 85, 86, 161 } }, // H
        { 7, { 12, 37, 112, 138, 163 }, { 11, 62, 87, 137, 162 } }, // I
        { 8, { 38, 88, 113, 114, 164 }, { 13, 63, 64, 89, 139 } }, // L
        { 9, { 39, 40, 65, 91, 115, 116, 140 }, { 14, 15, 90, 141, 165, 166 } }, // M
        { 10, { 17, 42, 117, 142, 167 }, { 16, 41, 66, 67, 92 } }, // N
        { 11, { 18, 43, 69, 94, 118, 119, 143 }, { 19, 44, 68, 93, 144, 168 } }, // O
        { 12, { 20, 46, 70, 145, 169 }, { 21, 45, 95, 120, 170 } }, // Q1
        { 13, { 47, 71, 72, 146, 171 }, { 22, 96, 97, 121, 122 } }, // Q2
        { 14, { 48, 73, 98, 148, 173 }, { 23, 24, 123, 147, 172 } }, // Q3
        { 15, { 49, 50, 74, 99, 124, 149, 174 }, { 25, 75, 100, 125, 150, 175 } }, // Q4
    };
    return keys[i];
}
constexpr int PolarFactors = 15;

// Factor B: one keyed answer per item, worth 1 point.
struct BKey {
    int answer;
    std::initializer_list<int> items;
};
// An item here scores only for its listed answer; any other answer gives B nothing.
const BKey bKeys[] = {
    { 3, { 152, 177, 178 } },
    { 2, { 28, 53, 54, 78, 103, 128 } },
    { 1, { 77, 102, 127, 153 } },
};
constexpr int FactorB = 1;

// points[item][answer] and factor[item], built once from the rules.
struct Lookup {
    // -1 for items no rule names and for the unused index 0.
    int factor[Schema::ItemCount + 1];
    // Columns are answer values 0..3 and start zeroed, so an unanswered or unkeyed answer gives
    // nothing.
    int points[Schema::ItemCount + 1][4];
};

const Lookup &lookup()
{
    static const Lookup table = [] {
        Lookup t {};
        for (int i = 0; i <= Schema::ItemCount; ++i)
            t.factor[i] = -1;
        // If two rules named one item under different factors, the last one's factor would win.
        for (const KeyRule &r : ScoringKey::rules()) {
            t.factor[r.item] = r.factor;
            t.points[r.item][r.answer] = r.points;
        }
        return t;
    }();
    return table;
}

} // namespace

const QVector<KeyRule> &ScoringKey::rules()
{
    static const QVector<KeyRule> list = [] {
        QVector<KeyRule> out;
        for (int i = 0; i < PolarFactors; ++i) {
            const PolarKey &k = polarKey(i);
            // Item 3, keyed towards a for A: answer 3 gives two points, 2 gives one, 1 gives none;
            // item 26 below, keyed towards c, mirrors it.
            for (int item : k.towardsA) {
                out.append({ item, 3, k.factor, 2 });
                out.append({ item, 2, k.factor, 1 });
            }
            for (int item : k.towardsC) {
                out.append({ item, 1, k.factor, 2 });
                out.append({ item, 2, k.factor, 1 });
            }
        }
        for (const BKey &k : bKeys)
            for (int item : k.items)
                out.append({ item, k.answer, FactorB, 1 });
        return out;
    }();
    return list;
}

int ScoringKey::factorOf(int item)
{
    // Item 0 and out-of-range items give -1 without indexing the table.
    return item >= 1 && item <= Schema::ItemCount ? lookup().factor[item] : -1;
}

FactorValues ScoringKey::rawScores(const QStringList &answers)
{
    AnswerValues values {};
    // Answers past the item count are ignored; items with no entry stay 0 and score nothing.
    const int n = qMin(int(answers.size()), int(Schema::ItemCount));
    for (int i = 0; i < n; ++i)
        values[i] = quint8(AnswerValue::value(answers.at(i)));
    return rawScores(values);
}

FactorValues ScoringKey::rawScores(const AnswerValues &values)
{
    const Lookup &t = lookup();
    FactorValues raw {};
    for (int item = 1; item <= Schema::ItemCount; ++item) {
        const int f = t.factor[item];
        if (f >= 0)
            raw[f] += t.points[item][values[item - 1] & 3];
    }
    return raw;
}
