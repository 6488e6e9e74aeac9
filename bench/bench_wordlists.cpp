// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a big word list: the load time of a million-word file and the heap it holds per word.
#include "generator/uWordLists.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr int WordCount = 1000000;

// A header line, then a million random words of 3 to 10 letters with CR LF, as a list made by
// another program would look.
const QString& MillionWordFile()
{
    static QTemporaryDir Dir;
    static const QString FileName = [] {
        const QString Name = Dir.filePath(QStringLiteral("Million.wordlist"));
        QByteArray Bytes("### generated\r\n");
        QRandomGenerator Random(7);
        for (int N = 0; N < WordCount; ++N) {
            const int Length = int(Random.bounded(3, 11));
            for (int I = 0; I < Length; ++I)
                Bytes += char('a' + Random.bounded(26));
            Bytes += "\r\n";
        }
        QFile File(Name);
        if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size())
            qFatal("cannot write %s", qPrintable(Name));
        return Name;
    }();
    return FileName;
}

// Bytes the heap has handed out and not taken back, the big blocks it maps on their own included;
// 0 where the C library cannot tell.
double HeapInUse()
{
#ifdef __GLIBC__
    const struct mallinfo2 Info = mallinfo2();
    return double(Info.uordblks + Info.hblkhd);
#else
    return 0.0;
#endif
}

void BM_LoadMillionWordList(benchmark::State& State)
{
    const QString& FileName = MillionWordFile();
    double BytesPerWord = 0.0;
    for (auto _ : State) {
        const double Before = HeapInUse();
        TWordList Words;
        LoadWordList(FileName, Words);
        BytesPerWord = (HeapInUse() - Before) / double(Words.size());
        benchmark::DoNotOptimize(Words);
    }
    State.counters["heap_bytes_per_word"] = BytesPerWord;
}
BENCHMARK(BM_LoadMillionWordList)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
