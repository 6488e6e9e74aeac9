// SPDX-License-Identifier: GPL-3.0-or-later
// A deterministic random source for tests: while it lives, every draw reads the scripted bytes
// in order; a draw beyond the script reads zeros and marks the script as overrun.
#pragma once

#include "generator/uRandom.h"

#include <QList>
#include <cstdint>

class TScriptedRandom
{
public:
    explicit TScriptedRandom(QList<std::uint8_t> Bytes)
        : FBytes(std::move(Bytes)), FInstalled([this](std::span<std::uint8_t> Out) {
              for (std::uint8_t& Byte : Out) {
                  if (FNext < FBytes.size())
                      Byte = FBytes[FNext++];
                  else {
                      Byte = 0;
                      FOverrun = true;
                  }
              }
          })
    {
    }

    // True when the draws consumed exactly the script.
    bool UsedExactly() const { return FNext == FBytes.size() && !FOverrun; }
    qsizetype Used() const { return FNext; }
    bool Overrun() const { return FOverrun; }

private:
    QList<std::uint8_t> FBytes;
    qsizetype FNext = 0;
    bool FOverrun = false;
    TScopedRandomByteSource FInstalled;
};
