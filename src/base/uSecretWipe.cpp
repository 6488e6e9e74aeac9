// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uSecretWipe.h"

#include <QByteArray>
#include <QString>

namespace {
// Volatile, so the stores are not dropped as dead writes to memory about to be freed.
template <typename TUnit> void ZeroUnits(const TUnit* Data, qsizetype Count)
{
    volatile TUnit* Units = const_cast<TUnit*>(Data);
    for (qsizetype I = 0; I < Count; ++I)
        Units[I] = 0;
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
