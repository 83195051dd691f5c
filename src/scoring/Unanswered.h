#pragma once

#include <QString>

// Unanswered items, and when a profile no longer says what its subject is
// like.
//
// The limit is 12 of the 187 items (about 6 %).  Each factor rests on 10 to
// 13 items and an unanswered item scores nothing, so every one of them can
// lower its factor's raw score by up to two points, about one sten.  A
// dozen such items, spread over the sixteen factors, leave most stens where
// they would be; past that, factors rest on a shrinking part of their items
// while their stens still read 1 to 10, and a profile of a subject who left
// every item blank shows stens of 1 throughout.  Beyond the limit the
// chart, the reports and the document say that the profile may not be
// valid, and the narrative interpretation is not written.  Every place that
// judges a protocol by its unanswered items (a group's profile too) uses
// this one limit.
namespace Unanswered
{

constexpr int Limit = 12;
constexpr int ItemCount = 187;

inline bool tooMany(int count)
{
    return count > Limit;
}

// "سوالهاي بي پاسخ: 3 از 187"
QString countLine(int count);
// The caveat of a profile with more than Limit unanswered items.
QString caveat(int count);
// The count a window holds as text (the scoring window's Labelno, a chart
// window's holder): -1 when it holds none.
int fromText(const QString &text);

} // namespace Unanswered
