// Scoring throughput: answers of one subject to all its scores.
#include "scoring/FactorScores.h"
#include "store/Schema.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace
{

// A fixed seed gives every run the same answers; each item is empty with a chance of 1 in 50,
// otherwise "1", "2" or "3".
QVector<QStringList> randomSubjects(int count)
{
    QRandomGenerator rng(187);
    QVector<QStringList> out;
    for (int s = 0; s < count; ++s) {
        QStringList answers;
        for (int n = 1; n <= Schema::ItemCount; ++n)
            answers << (rng.bounded(50) == 0 ? QString() : QString::number(1 + rng.bounded(3)));
        out << answers;
    }
    return out;
}

void BM_ScoreSubject(benchmark::State &state)
{
    // Built outside the timed loop; i & 1023 cycles through the 1024 subjects and i & 1 alternates
    // the two sex strings.
    const QVector<QStringList> subjects = randomSubjects(1024);
    const QString sexes[] = { QStringLiteral("مرد"), QStringLiteral("زن") };
    int i = 0;
    for (auto _ : state) {
        FactorScores s = FactorScores::compute(subjects[i & 1023], sexes[i & 1]);
        benchmark::DoNotOptimize(s);
        ++i;
    }
    // Reports the throughput as subjects scored, one per iteration.
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("subjects");
}
BENCHMARK(BM_ScoreSubject);

} // namespace

BENCHMARK_MAIN();
