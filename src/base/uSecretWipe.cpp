// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uSecretWipe.h"

#include <QByteArray>
#include <QString>

// explicit_bzero where the C library has it (glibc).
#include <string.h>

namespace {
template <typename TUnit> void ZeroUnits(const TUnit* Data, qsizetype Count)
{
#ifdef __GLIBC__
    // A memset the compiler may not drop as a dead store, at memset's pace (the output pieces of a
    // batch are a mebibyte each).
    explicit_bzero(const_cast<TUnit*>(Data), std::size_t(Count) * sizeof(TUnit));
#else
    // Volatile, so the stores are not dropped as dead writes to memory about to be freed.
    volatile TUnit* Units = const_cast<TUnit*>(Data);
    for (qsizetype I = 0; I < Count; ++I)
        Units[I] = 0;
#endif
}
} // namespace

void WipeInPlace(const QByteArray& Bytes)
{
    ZeroUnits(Bytes.constData(), Bytes.size());
}

void WipeInPlace(const QString& Text)
{
    ZeroUnits(reinterpret_cast<const char16_t*>(Text.constData()), Text.size());
}
