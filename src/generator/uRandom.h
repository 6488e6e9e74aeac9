// SPDX-License-Identifier: GPL-3.0-or-later
// The random source: every random choice of the program comes from the operating system's secure
// generator through these functions. Tests may install a deterministic byte source instead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>

// A uniform integer from the closed range between A and B, in either order.
std::int32_t RandomBetween(std::int32_t A, std::int32_t B);
// True or false with probability 1/2 each: a uniform draw from {0, 1}, true on 0.
bool RandomBoolean();
// Fills Values with uniform draws from 0 to Count - 1, each exactly what RandomBetween(0, Count - 1)
// would return from the same bytes, but without the per-call setup. Count 0 leaves Values as they are.
void RandomIndices(std::uint32_t Count, std::span<std::uint32_t> Values);

// RandomIndices for one Count set up once: a generator that draws from the same set for every
// password keeps one, so the rejection limit and the table from byte to result are not rebuilt
// per password.
class TRandomIndexDraw
{
public:
    // Count 0 makes a draw that leaves Values as they are.
    explicit TRandomIndexDraw(std::uint32_t Count);
    std::uint32_t Count() const { return FCount; }
    void Fill(std::span<std::uint32_t> Values) const;

private:
    void FillFromTable(std::span<std::uint32_t> Values) const;

    std::uint32_t FCount;
    int FByteCount;
    std::uint64_t FLimit;
    // For ranges drawn from one byte: the result of every byte value, or -1 where it is rejected.
    std::array<std::int16_t, 256> FTable{};
};

// How draws spend bytes, which a deterministic test can rely on: a draw from 0 to R (R > 0) reads
// the fewest whole bytes that can hold R, most significant first, as a value v; it accepts v when
// v < Limit, the largest multiple of R + 1 not above 256^bytes, and yields v mod (R + 1); otherwise
// it reads afresh. A draw from a range of one value reads nothing.

// Fills Bytes completely; installed, it replaces the operating system until it is removed.
using TRandomByteSource = std::function<void(std::span<std::uint8_t> Bytes)>;
// Installs Source (an empty one restores the operating system) and discards pooled bytes, so the
// next draw reads from the new source. An installed source is asked for one byte at a time, so
// it hands out exactly the bytes the draws consume. Returns the previous source. Affects the
// calling thread only.
TRandomByteSource SetRandomByteSource(TRandomByteSource Source);

// Installs a byte source for the lifetime of the object and then restores the previous one.
class TScopedRandomByteSource
{
public:
    explicit TScopedRandomByteSource(TRandomByteSource Source) : FPrevious(SetRandomByteSource(std::move(Source))) {}
    ~TScopedRandomByteSource() { SetRandomByteSource(std::move(FPrevious)); }
    TScopedRandomByteSource(const TScopedRandomByteSource&) = delete;
    TScopedRandomByteSource& operator=(const TScopedRandomByteSource&) = delete;

private:
    TRandomByteSource FPrevious;
};

// Fills Bytes from the operating system's secure generator directly, bypassing pool and seam
// (the benchmarks measure it as the floor of every draw).
void ReadSystemRandom(std::span<std::uint8_t> Bytes);
// The size of the blocks in which the pool reads the operating system's generator.
inline constexpr std::size_t RandomPoolSize = 4096;

// The calling thread's pool as it stands, for tests of its wipe: Used bytes were handed out (and
// must read zero), the rest are still to come.
struct TRandomPoolState
{
    std::span<const std::uint8_t> Bytes;
    std::size_t Used;
};
TRandomPoolState InspectRandomPool();
