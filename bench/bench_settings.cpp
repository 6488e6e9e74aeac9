// SPDX-License-Identifier: GPL-3.0-or-later
// Load and save of Settings.ini through the file system: a typical file, and 10 MB ones (a
// hand-edited file grown with entries and comments, and one with a 10 MB CustomChars value).
#include "base/uTextFile.h"
#include "storage/uSettings.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// Each benchmark builds its file content in memory with TSettings, then hands it to Load or Save.
// These write it to a temporary folder before the timed loop, so building and first writing the
// file stay out of the measurement. The folder is removed when the helper returns, so benchmarks
// share no files.
constexpr qsizetype TenMegabytes = 10 * 1024 * 1024;

QByteArray TypicalFile()
{
    TSettings S;
    S.Reset();
    S.LanguageCode = QStringLiteral("de");
    S.CustomChars = QStringLiteral("!$%&/()=?");
    S.CustomFormat = QStringLiteral("4-*-4");
    S.WordListName = QStringLiteral("/home/user/Words/English.wordlist");
    S.MainLocation.SetAsString(QStringLiteral("1,120,80,600,369,0"));
    return S.SaveToBytes();
}

QByteArray ManyEntriesFile()
{
    QByteArray Bytes = TypicalFile();
    Bytes += "\r\n[Other]\r\n";
    for (int I = 0; Bytes.size() < TenMegabytes; ++I)
        Bytes += "; a comment line that nobody reads\r\nKey" + QByteArray::number(I) + " = some value\r\n";
    return Bytes;
}

QByteArray LongValueFile()
{
    TSettings S;
    S.Reset();
    S.CustomChars = QString(TenMegabytes, u'x');
    return S.SaveToBytes();
}

void Load(benchmark::State& State, const QByteArray& Bytes)
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("Settings.ini"));
    WriteFileBytes(Name, Bytes);
    TSettings S;
    for (auto _ : State) {
        // Every round starts from the defaults rather than from the values of the last load; the
        // reset is part of the measured time.
        S.Reset();
        benchmark::DoNotOptimize(S.LoadFromFile(Name));
    }
    State.SetBytesProcessed(State.iterations() * Bytes.size());
}

void Save(benchmark::State& State, const QByteArray& Bytes)
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("Settings.ini"));
    WriteFileBytes(Name, Bytes);
    TSettings S;
    S.Reset();
    // Loaded once outside the loop, so the rounds time only SaveToFile, which writes to the same
    // name each time.
    S.LoadFromFile(Name);
    for (auto _ : State)
        benchmark::DoNotOptimize(S.SaveToFile(Name));
    // The rate counts the bytes passed in, not the size of the file SaveToFile writes.
    State.SetBytesProcessed(State.iterations() * Bytes.size());
}

void BM_LoadTypical(benchmark::State& State)
{
    Load(State, TypicalFile());
}
void BM_SaveTypical(benchmark::State& State)
{
    Save(State, TypicalFile());
}
void BM_LoadTenMegabytesOfEntries(benchmark::State& State)
{
    Load(State, ManyEntriesFile());
}
void BM_LoadTenMegabyteValue(benchmark::State& State)
{
    Load(State, LongValueFile());
}
void BM_SaveTenMegabyteValue(benchmark::State& State)
{
    Save(State, LongValueFile());
}
} // namespace

BENCHMARK(BM_LoadTypical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveTypical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadTenMegabytesOfEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTenMegabyteValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTenMegabyteValue)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
