// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding a whole text file: 8 MB of word-list-like text in plain ASCII, in UTF-8 with accents,
// in Windows-1252 and in UTF-8 with stray legacy bytes, against Qt's UTF-8 decoder as the floor.
#include "base/uTextFile.h"

#include <benchmark/benchmark.h>

namespace {
constexpr qsizetype Size = 8 * 1024 * 1024;

// Lines of Word and CR LF up to Size bytes.
QByteArray Repeated(const QByteArray& Word)
{
    QByteArray Bytes;
    Bytes.reserve(Size + Word.size() + 2);
    while (Bytes.size() < Size)
        Bytes += Word + "\r\n";
    return Bytes;
}

const QByteArray& Sample(int Kind)
{
    static const QByteArray Samples[] = {
        Repeated("correct"),                                           // ASCII
        Repeated("W\xc3\xb6rter\xe2\x82\xac"),                         // UTF-8
        Repeated("W\xf6rter\x80"),                                     // Windows-1252
        Repeated("W\xc3\xb6rter") + "\xf6" + Repeated("\xe2\x82\xac"), // UTF-8, one stray byte
    };
    return Samples[Kind];
}

void BM_DecodeText(benchmark::State& State)
{
    const QByteArray& Bytes = Sample(int(State.range(0)));
    for (auto _ : State)
        benchmark::DoNotOptimize(DecodeText(Bytes));
    State.SetBytesProcessed(State.iterations() * Bytes.size());
}
BENCHMARK(BM_DecodeText)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Qt's strict decoder, which turns every stray byte into U+FFFD: what valid UTF-8 costs at least.
void BM_QtFromUtf8(benchmark::State& State)
{
    const QByteArray& Bytes = Sample(int(State.range(0)));
    for (auto _ : State)
        benchmark::DoNotOptimize(QString::fromUtf8(Bytes));
    State.SetBytesProcessed(State.iterations() * Bytes.size());
}
BENCHMARK(BM_QtFromUtf8)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
