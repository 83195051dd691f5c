#pragma once

#include "scoring/NormSet.h"
#include "scoring/ScoringKey.h"

// Raw score to sten (1..10) for one norm set and one factor.  Each table
// gives a raw-score range per sten; a sten may have no range.
class NormTable
{
public:
    struct Range {
        int low = -1;
        int high = -1;
        bool isEmpty() const { return low < 0; }
        bool contains(int raw) const { return !isEmpty() && raw >= low && raw <= high; }
    };

    // The range of one sten (1..10) as the table gives it.
    static Range range(NormSet set, int factor, int sten);

    // The sten of a raw score: the highest sten whose range starts at or
    // below it.  Scores below every range get 1, above every range the top
    // sten.  A raw score that falls between two ranges gets the lower sten:
    // the only such score is Iranian N 17 (15-16 is sten 9, 18-20 sten 10),
    // which therefore gets 9, as it does under the foreign N table.
    static int sten(NormSet set, int factor, int raw);

    static FactorValues stens(NormSet set, const FactorValues &raw);
};
