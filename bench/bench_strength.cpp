// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the strength figure on a long word list: once per list and case, and per change of the
// delimiter or the other word settings.
#include "generator/uPasswordStrength.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

constexpr int ListSize = 50000;

// Words of 3 to 9 lower-case letters from a fixed linear congruential sequence: many words begin
// others, so the empty delimiter needs both chains.
TWordList MakeList()
{
    TWordList Words;
    std::uint32_t State = 12345;
    const auto Next = [&State] {
        State = State * 1664525u + 1013904223u;
        return State >> 8;
    };
    for (int I = 0; I < ListSize; ++I) {
        QString Word;
        const int Length = 3 + int(Next() % 7);
        for (int J = 0; J < Length; ++J)
            Word.append(QChar(u'a' + char16_t(Next() % 26)));
        Words.Append(Word);
    }
    return Words;
}

const TWordList& List()
{
    static const TWordList Words = MakeList();
    return Words;
}

void BM_WordListProfile(benchmark::State& State)
{
    const TPwdGenCase Case = TPwdGenCase(State.range(0));
    for (auto _ : State)
        benchmark::DoNotOptimize(TWordListStrength(List(), Case).WordBits());
}
BENCHMARK(BM_WordListProfile)->Arg(pgcNone)->Arg(pgcRandom)->Unit(benchmark::kMillisecond);

// Every call a new delimiter, as while the user types one: the chains are worked out afresh.
void BM_StrengthNewDelimiter(benchmark::State& State)
{
    const TWordListStrength Strength(List(), pgcNone);
    const QString Delimiters[] = {QString(), QStringLiteral("-")};
    int Turn = 0;
    for (auto _ : State)
        benchmark::DoNotOptimize(Strength.Strength(5, Delimiters[Turn++ % 2], true).Bits);
}
BENCHMARK(BM_StrengthNewDelimiter)->Unit(benchmark::kMillisecond);

// The same delimiter, another number of words: the chains are kept.
void BM_StrengthSameDelimiter(benchmark::State& State)
{
    const TWordListStrength Strength(List(), pgcNone);
    int Words = 1;
    for (auto _ : State)
        benchmark::DoNotOptimize(Strength.Strength(1 + Words++ % 10, QString(), true).Bits);
}
BENCHMARK(BM_StrengthSameDelimiter)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
