// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers shared by the fuzz targets: a scratch folder for parsers that read files by name,
// random draws that follow from the input, and the one way a target reports a broken property (an
// abort, which libFuzzer keeps as a crash).
#pragma once

#include "generator/uRandom.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A folder that lives as long as the fuzzing process; created on first use.
inline QString FuzzScratchFolder()
{
    static QTemporaryDir Folder(QDir::tempPath() + QStringLiteral("/vornak-fuzz-XXXXXX"));
    if (!Folder.isValid())
        std::abort();
    return Folder.path();
}

// Replaces the scratch file Name with the bytes and returns its full path.
inline QString WriteFuzzFile(const QString& Name, const char* Data, std::size_t Size)
{
    const QString FileName = FuzzScratchFolder() + u'/' + Name;
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Data, qint64(Size)) != qint64(Size))
        std::abort();
    return FileName;
}

// Aborts with the broken property when Condition is false.
inline void FuzzCheck(bool Condition, const char* Property)
{
    if (!Condition) {
        std::fprintf(stderr, "broken property: %s\n", Property);
        std::abort();
    }
}

// While it lives, the random source gives bytes that follow from the input alone: a target that
// generates passwords from the system's random bytes would take other paths on every run, and a
// pass with a fixed seed would not repeat.
class TFuzzRandom
{
public:
    TFuzzRandom(const std::uint8_t* Data, std::size_t Size)
        : FState(Seed(Data, Size)), FInstalled([this](std::span<std::uint8_t> Bytes) {
              for (std::uint8_t& Byte : Bytes)
                  Byte = Next();
          })
    {
    }

private:
    // FNV-1a of the input.
    static std::uint64_t Seed(const std::uint8_t* Data, std::size_t Size)
    {
        std::uint64_t Hash = 14695981039346656037ull;
        for (std::size_t I = 0; I < Size; ++I)
            Hash = (Hash ^ Data[I]) * 1099511628211ull;
        return Hash;
    }
    // SplitMix64: every state gives a well-mixed output.
    std::uint8_t Next()
    {
        std::uint64_t Z = (FState += 0x9E3779B97F4A7C15ull);
        Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
        Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
        return std::uint8_t((Z ^ (Z >> 31)) >> 56);
    }

    std::uint64_t FState;
    TScopedRandomByteSource FInstalled;
};
