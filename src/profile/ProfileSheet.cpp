/*
 * Builds a sheet's per-subject lines, namely the unanswered counts and the caveats. Both go
 * through perSubject, which asks a line-making function about each subject's count and keeps only
 * the non-empty results.
 */
#include "profile/ProfileSheet.h"

#include "scoring/Unanswered.h"

namespace
{
// Lines about each subject: one for a single profile, "آزمودني1: …" and
// "آزمودني2: …" for the paired chart.
template <typename Line> QStringList perSubject(const ProfileSheet &s, Line line)
{
    QStringList out;
    if (s.kind != ProfileSheet::Paired) {
        const QString l = line(s.unanswered);
        if (!l.isEmpty())
            out << l;
        return out;
    }
    // For Paired, each kept line is prefixed with its subject's number, so if subject 1 has no
    // line, subject 2's line still reads as subject 2.
    const int counts[] = { s.unanswered, s.unanswered2 };
    for (int i = 0; i < 2; ++i) {
        const QString l = line(counts[i]);
        if (!l.isEmpty())
            out << QStringLiteral("آزمودني%1: ").arg(i + 1) + l;
    }
    return out;
}
} // namespace

QStringList ProfileSheet::unansweredLines() const
{
    // A count of -1 (unknown) produces no line.
    return perSubject(*this, [](int n) { return n >= 0 ? Unanswered::countLine(n) : QString(); });
}

QStringList ProfileSheet::caveats() const
{
    return perSubject(*this, [](int n) { return Unanswered::tooMany(n) ? Unanswered::caveat(n) : QString(); });
}
