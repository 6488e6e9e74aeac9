// SPDX-License-Identifier: GPL-3.0-or-later
// Every chosen class at least once: batches of passwords at lengths where kinds are planted and
// where they are left to the draw, and with rare kinds among thousands of characters; and the
// exact figure that the window works out on every change.
#include "generator/uEveryClass.h"
#include "generator/uPasswordGenerator.h"
#include "generator/uPasswordStrength.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Batch = 1000;

benchmark::Counter TimePer(double Items)
{
    return benchmark::Counter(Items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The character page's defaults (lower, upper, digits twice, no look-alikes) with symbols and a
// custom character outside the classes: five kinds.
void ConfigureFiveKinds(TPwdGenCharacters& Gen, std::int32_t Length)
{
    Gen.SetPasswordLength(Length);
    Gen.SetUseLowerLetters(true);
    Gen.SetUseUpperLetters(true);
    Gen.SetUseDigits(true);
    Gen.SetDoubleProbabilityOfDigits(true);
    Gen.SetUseSymbols(true);
    Gen.SetNoSimilarChars(true);
    Gen.SetUseCustomChars(true);
    Gen.SetCustomChars(QStringLiteral(u"\u20AC"));
    Gen.SetEveryClass(true);
}

void RunBatch(benchmark::State& State, TPwdGenCharacters& Gen, int Count)
{
    for (auto _ : State) {
        Gen.Prepare();
        for (int I = 0; I < Count; ++I)
            benchmark::DoNotOptimize(Gen.Generate());
    }
    State.counters["planted"] = Gen.EveryClassDraw().PlantedKinds();
    State.counters["time_per_password"] = TimePer(Count);
}

void BM_EveryClassBatch(benchmark::State& State)
{
    TPwdGenCharacters Gen;
    ConfigureFiveKinds(Gen, std::int32_t(State.range(0)));
    RunBatch(State, Gen, Batch);
}
BENCHMARK(BM_EveryClassBatch)->ArgName("length")->Arg(5)->Arg(8)->Arg(16)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same without the demand, for the ratio.
void BM_PlainBatch(benchmark::State& State)
{
    TPwdGenCharacters Gen;
    ConfigureFiveKinds(Gen, std::int32_t(State.range(0)));
    Gen.SetEveryClass(false);
    for (auto _ : State) {
        Gen.Prepare();
        for (int I = 0; I < Batch; ++I)
            benchmark::DoNotOptimize(Gen.Generate());
    }
    State.counters["time_per_password"] = TimePer(Batch);
}
BENCHMARK(BM_PlainBatch)->ArgName("length")->Arg(16)->Arg(1000)->Unit(benchmark::kMillisecond);

// Twenty thousand custom characters beside one digit, one symbol and one capital left by the
// exclusion: a plain draw rarely holds all three, at any length up to the longest.
void BM_RareKinds(benchmark::State& State)
{
    QString Large;
    for (char16_t CodePoint = 0x4E00; CodePoint < 0x4E00 + 20000; ++CodePoint)
        Large.append(QChar(CodePoint));
    TPwdGenCharacters Gen;
    Gen.SetPasswordLength(std::int32_t(State.range(0)));
    Gen.SetUseUpperLetters(true);
    Gen.SetUseDigits(true);
    Gen.SetUseSymbols(true);
    Gen.SetUseCustomChars(true);
    Gen.SetCustomChars(Large);
    Gen.SetExcludedChars(QStringLiteral("BCDEFGHIJKLMNOPQRSTUVWXYZ234567890!\"$%&'()*+,-./:;<=>?@[\\]^_`{|}~"));
    Gen.SetEveryClass(true);
    RunBatch(State, Gen, 10);
}
BENCHMARK(BM_RareKinds)->ArgName("length")->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// What the strength figure costs after a change: the kinds, the count and the exact bits.
void BM_EveryClassStrength(benchmark::State& State)
{
    TPwdGenCharacters Gen;
    ConfigureFiveKinds(Gen, std::int32_t(State.range(0)));
    for (auto _ : State) {
        Gen.InvalidateCharacters();
        benchmark::DoNotOptimize(CharactersStrength(Gen).Bits);
    }
}
BENCHMARK(BM_EveryClassStrength)->ArgName("length")->Arg(16)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
