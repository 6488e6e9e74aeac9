// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the generators against the floor they stand on, the operating system's randomness.
#include "generator/uPasswordFormat.h"
#include "generator/uPasswordGenerator.h"
#include "generator/uRandom.h"

#include <array>
#include <benchmark/benchmark.h>

namespace {

constexpr int Batch = 1000;
constexpr int Length = 1000;

// Seconds per item (shown with an SI prefix: "5.2n" is 5.2 ns): the iteration's time divided by
// the items it made.
benchmark::Counter TimePer(double Items)
{
    return benchmark::Counter(Items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The character page's defaults: lower, upper, digits twice, no look-alikes (63 characters).
void ConfigureDefaults(TPwdGenCharacters& Gen)
{
    Gen.SetPasswordLength(Length);
    Gen.SetUseLowerLetters(true);
    Gen.SetUseUpperLetters(true);
    Gen.SetUseDigits(true);
    Gen.SetDoubleProbabilityOfDigits(true);
    Gen.SetNoSimilarChars(true);
}

void RunBatch(benchmark::State& State, TPwdGen& Gen)
{
    for (auto _ : State) {
        Gen.Prepare();
        for (int I = 0; I < Batch; ++I)
            benchmark::DoNotOptimize(Gen.Generate());
    }
}

void BM_CharacterBatch(benchmark::State& State)
{
    TPwdGenCharacters Gen;
    ConfigureDefaults(Gen);
    RunBatch(State, Gen);
    State.counters["time_per_char"] = TimePer(double(Batch) * Length);
}
BENCHMARK(BM_CharacterBatch)->Unit(benchmark::kMillisecond);

void BM_CharacterBatchFormatted(benchmark::State& State)
{
    TPwdGenCharacters Gen;
    ConfigureDefaults(Gen);
    Gen.SetUsePasswordFormat(true);
    Gen.SetPasswordFormat(QStringLiteral("{8-4-4-4-12}"));
    RunBatch(State, Gen);
    State.counters["time_per_char"] = TimePer(double(Batch) * Length);
}
BENCHMARK(BM_CharacterBatchFormatted)->Unit(benchmark::kMillisecond);

// A diceware-sized list: 7776 distinct five-letter words.
TWordList SyntheticWordList()
{
    TWordList Words;
    for (int N = 0; N < 7776; ++N) {
        QString Word;
        for (int Digit = 0, Rest = N; Digit < 5; ++Digit, Rest /= 26)
            Word += QChar(u'a' + Rest % 26);
        Words.Append(Word);
    }
    return Words;
}

void BM_WordBatch(benchmark::State& State)
{
    TPwdGenWords Gen;
    Gen.SetWords(SyntheticWordList());
    Gen.SetNumWords(5);
    Gen.SetDelimiter(QStringLiteral("-"));
    Gen.SetWordCase(TPwdGenCase(State.range(0)));
    Gen.SetAddRandomDigitAndSymbol(State.range(1) != 0);
    RunBatch(State, Gen);
    State.counters["time_per_password"] = TimePer(Batch);
}
BENCHMARK(BM_WordBatch)
    ->ArgNames({"case", "digit_symbol"})
    ->Args({pgcNone, 0})
    ->Args({pgcRandom, 1})
    ->Unit(benchmark::kMillisecond);

// The floor: the operating system's generator read in the pool's block size.
void BM_SystemRandom(benchmark::State& State)
{
    std::array<std::uint8_t, RandomPoolSize> Block;
    for (auto _ : State) {
        ReadSystemRandom(Block);
        benchmark::DoNotOptimize(Block.data());
    }
    State.counters["time_per_byte"] = TimePer(double(Block.size()));
}
BENCHMARK(BM_SystemRandom);

void BM_RandomBetween(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(RandomBetween(1, 63));
}
BENCHMARK(BM_RandomBetween);

// A pasted template of a million characters, applied to a password of the maximal length.
void BM_LongTemplate(benchmark::State& State)
{
    QString Template;
    for (int I = 0; I < 500000; ++I)
        Template += QStringLiteral("1-");
    const QString Password(Length, u'x');
    for (auto _ : State)
        benchmark::DoNotOptimize(FormatPassword(Template, Password));
    State.counters["time_per_template_char"] = TimePer(double(Template.size()));
}
BENCHMARK(BM_LongTemplate)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
