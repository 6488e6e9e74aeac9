// SPDX-License-Identifier: GPL-3.0-or-later
// The password list tools: the hashed uniqueness check against the pairwise definition, and the
// three case conversions on the largest list the program generates (1000 x 1000 characters).
#include "ui/uFunctions.h"

#include "support/PairwiseLists.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {
// Distinct lines, so every check has to look at the whole list (its worst case).
QStringList RandomLines(int Count, int Length)
{
    const QString Alphabet =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\u00e4\u00f6\u00fc\u00df-+*");
    QRandomGenerator Random(42);
    QStringList Lines;
    Lines.reserve(Count);
    for (int I = 0; I < Count; ++I) {
        QString Line(Length, Qt::Uninitialized);
        for (QChar& C : Line)
            C = Alphabet[Random.bounded(Alphabet.size())];
        Lines.append(Line);
    }
    return Lines;
}

void BM_FindDuplicateLine(benchmark::State& State)
{
    const QStringList Lines = RandomLines(int(State.range(0)), 20);
    QString Duplicate;
    for (auto _ : State)
        benchmark::DoNotOptimize(FindDuplicateLine(Lines, true, Duplicate));
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_FindDuplicateLine)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_PairwiseDuplicateLine(benchmark::State& State)
{
    const QStringList Lines = RandomLines(int(State.range(0)), 20);
    QString Duplicate;
    for (auto _ : State)
        benchmark::DoNotOptimize(PairwiseDuplicateLine(Lines, true, Duplicate));
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_PairwiseDuplicateLine)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Each round converts a fresh copy of the list (copying it shares the line data, so the copy
// itself costs only the list of 1000 references).
template <void (*Convert)(QStringList&)> void BM_CaseLines(benchmark::State& State)
{
    const QStringList Lines = RandomLines(1000, 1000);
    for (auto _ : State) {
        QStringList Copy = Lines;
        Convert(Copy);
        benchmark::DoNotOptimize(Copy.constData());
    }
    State.SetBytesProcessed(State.iterations() * 1000 * 1000);
}
BENCHMARK(BM_CaseLines<UpperCaseLines>)->Name("BM_UpperCaseLines/1000x1000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaseLines<LowerCaseLines>)->Name("BM_LowerCaseLines/1000x1000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaseLines<RandomCaseLines>)->Name("BM_RandomCaseLines/1000x1000")->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
