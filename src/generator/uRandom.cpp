// SPDX-License-Identifier: GPL-3.0-or-later
// The random source: a small per-thread pool over the operating system's secure generator, and
// unbiased draws from it by rejection.
#include "generator/uRandom.h"

#include "base/uError.h"
#include "base/uResourceStrings.h"

#include <QThreadStorage>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(Q_OS_WIN)
#define NOMINMAX
// bcrypt.h relies on the types that windows.h declares (NTSTATUS among them).
#include <windows.h>

#include <bcrypt.h>
#elif defined(Q_OS_LINUX)
#include <cerrno>
#include <sys/random.h>
#else
#include <stdlib.h>
#endif

namespace {

TResourceString sRandomSourceFailed("urandom.srandomsourcefailed",
                                    "The system's secure random number generator is not available.");

// A volatile store the compiler cannot drop, also when the memory is about to be freed.
void WipeBytes(std::uint8_t* Bytes, std::size_t Size)
{
    volatile std::uint8_t* Target = Bytes;
    for (std::size_t I = 0; I < Size; ++I)
        Target[I] = 0;
}

// Random bytes are handed out once: every byte is zeroed as it is taken, so the pool never keeps
// a copy of randomness that already went into a password.
class TRandomPool
{
public:
    TRandomPool() = default;
    TRandomPool(const TRandomPool&) = delete;
    TRandomPool& operator=(const TRandomPool&) = delete;
    ~TRandomPool() { WipeBytes(FBytes.data(), FBytes.size()); }

    std::uint8_t NextByte()
    {
        if (FNext == FFill)
            Refill();
        const std::uint8_t Byte = FBytes[FNext];
        FBytes[FNext++] = 0;
        return Byte;
    }

    // The bytes not yet taken (at least one); Take then says how many of them were used.
    std::span<const std::uint8_t> Unread()
    {
        if (FNext == FFill)
            Refill();
        return std::span(FBytes.data() + FNext, FFill - FNext);
    }

    void Take(std::size_t Count)
    {
        std::memset(FBytes.data() + FNext, 0, Count);
        FNext += Count;
    }

    TRandomPoolState State() const { return {std::span(FBytes.data(), FFill), FNext}; }

    TRandomByteSource Install(TRandomByteSource Source)
    {
        WipeBytes(FBytes.data() + FNext, FFill - FNext);
        FNext = FFill = 0;
        std::swap(FSource, Source);
        return Source;
    }

private:
    void Refill()
    {
        // A test source is read byte by byte so that it sees exactly what the draws consume.
        const std::size_t Size = FSource ? 1 : FBytes.size();
        FNext = FFill = 0;
        if (FSource)
            FSource(std::span(FBytes.data(), Size));
        else
            ReadSystemRandom(std::span(FBytes.data(), Size));
        FFill = Size;
    }

    std::array<std::uint8_t, RandomPoolSize> FBytes{};
    std::size_t FNext = 0;
    std::size_t FFill = 0;
    TRandomByteSource FSource;
};

TRandomPool& Pool()
{
#ifdef Q_OS_WIN
    // MinGW runs the destructor of a thread_local object through its emulated thread storage,
    // which is fragile in a DLL at a thread's end (a window test's worker crashed in the heap
    // there under Wine); Qt's own per-thread storage frees the pool at the thread's end instead.
    static QThreadStorage<TRandomPool*> Pools;
    if (!Pools.hasLocalData())
        Pools.setLocalData(new TRandomPool);
    return *Pools.localData();
#else
    thread_local TRandomPool ThreadPool;
    return ThreadPool;
#endif
}

// A draw from 0 to Max by rejection: reading whole bytes and accepting every value below the
// largest multiple of the range size keeps the draw unbiased (a plain modulo would favour the low
// values) while spending about one byte per draw on ranges of up to 256 values.
class TUniformRange
{
public:
    explicit TUniformRange(std::uint32_t Max)
        : FSize(std::uint64_t(Max) + 1), FByteCount(ByteCountOf(Max)), FLimit(LimitOf(Max))
    {
    }

    static int ByteCountOf(std::uint32_t Max) { return (std::bit_width(Max) + 7) / 8; }
    static std::uint64_t LimitOf(std::uint32_t Max)
    {
        const std::uint64_t Size = std::uint64_t(Max) + 1;
        return (std::uint64_t(1) << (8 * ByteCountOf(Max))) / Size * Size;
    }

    std::uint32_t Draw(TRandomPool& Source) const
    {
        if (FByteCount == 0)
            return 0;
        for (;;) {
            std::uint64_t Value = 0;
            for (int I = 0; I < FByteCount; ++I)
                Value = (Value << 8) | Source.NextByte();
            if (Value < FLimit)
                return std::uint32_t(Value % FSize);
        }
    }

private:
    std::uint64_t FSize;
    int FByteCount;
    std::uint64_t FLimit;
};

} // namespace

void ReadSystemRandom(std::span<std::uint8_t> Bytes)
{
#if defined(Q_OS_WIN)
    std::uint8_t* Target = Bytes.data();
    std::size_t Left = Bytes.size();
    while (Left > 0) {
        const ULONG Chunk = ULONG(std::min<std::size_t>(Left, 1u << 30));
        if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, Target, Chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
            throw EVornakError(sRandomSourceFailed.Text());
        Target += Chunk;
        Left -= Chunk;
    }
#elif defined(Q_OS_LINUX)
    std::uint8_t* Target = Bytes.data();
    std::size_t Left = Bytes.size();
    while (Left > 0) {
        // Large requests may return early when a signal arrives; keep reading.
        const ssize_t Read = getrandom(Target, Left, 0);
        if (Read < 0) {
            if (errno == EINTR)
                continue;
            throw EVornakError(sRandomSourceFailed.Text());
        }
        Target += Read;
        Left -= std::size_t(Read);
    }
#else
    arc4random_buf(Bytes.data(), Bytes.size());
#endif
}

TRandomByteSource SetRandomByteSource(TRandomByteSource Source)
{
    return Pool().Install(std::move(Source));
}

std::int32_t RandomBetween(std::int32_t A, std::int32_t B)
{
    const std::int32_t Low = std::min(A, B);
    const std::int32_t High = std::max(A, B);
    // The width of the range needs 32 unsigned bits: RandomBetween(INT_MIN, INT_MAX) spans 2^32 values.
    const std::uint32_t Max = std::uint32_t(std::int64_t(High) - Low);
    return std::int32_t(std::int64_t(Low) + TUniformRange(Max).Draw(Pool()));
}

bool RandomBoolean()
{
    return TUniformRange(1).Draw(Pool()) == 0;
}

void RandomIndices(std::uint32_t Count, std::span<std::uint32_t> Values)
{
    TRandomIndexDraw(Count).Fill(Values);
}

TRandomIndexDraw::TRandomIndexDraw(std::uint32_t Count)
    : FCount(Count), FByteCount(Count == 0 ? 0 : TUniformRange::ByteCountOf(Count - 1)),
      FLimit(Count == 0 ? 0 : TUniformRange::LimitOf(Count - 1))
{
    if (FByteCount != 1)
        return;
    // One byte per attempt: a table from byte to result (or rejection) replaces the division,
    // which would otherwise cost more than reading the byte.
    std::int16_t Residue = 0;
    for (std::uint32_t Byte = 0; Byte < 256; ++Byte) {
        FTable[Byte] = Byte < FLimit ? Residue : std::int16_t(-1);
        if (std::uint32_t(++Residue) == Count)
            Residue = 0;
    }
}

void TRandomIndexDraw::Fill(std::span<std::uint32_t> Values) const
{
    if (FCount == 0)
        return;
    if (FByteCount == 1)
        return FillFromTable(Values);
    const TUniformRange Range(FCount - 1);
    TRandomPool& Source = Pool();
    for (std::uint32_t& Value : Values)
        Value = Range.Draw(Source);
}

void TRandomIndexDraw::FillFromTable(std::span<std::uint32_t> Values) const
{
    // Bulk reads from the pool keep the loop in registers; writing every result and advancing
    // only on acceptance avoids a branch per byte.
    TRandomPool& Source = Pool();
    std::size_t Done = 0;
    while (Done < Values.size()) {
        const std::span<const std::uint8_t> Bytes = Source.Unread();
        std::size_t Used = 0;
        while (Used < Bytes.size() && Done < Values.size()) {
            const std::int16_t Index = FTable[Bytes[Used++]];
            Values[Done] = std::uint32_t(Index);
            Done += Index >= 0;
        }
        Source.Take(Used);
    }
}

TRandomPoolState InspectRandomPool()
{
    return Pool().State();
}
