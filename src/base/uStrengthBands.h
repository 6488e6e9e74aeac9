// SPDX-License-Identifier: GPL-3.0-or-later
// How a strength figure in bits reads in words. One table for the window's figure, --strength,
// --check and the help, which states the thresholds.
#pragma once

#include <QString>

enum TStrengthBand
{
    sbWeak,
    sbFair,
    sbStrong,
    sbVeryStrong
};

// Weak below 50 bits, fair below 70, strong below 100, very strong from there.
TStrengthBand StrengthBand(double Bits);
// The band as the user reads it ("weak" ...), in the current language.
QString StrengthBandName(TStrengthBand Band);
// The bands with their thresholds, "weak below 50 bits, fair below 70, ...", in the current language.
QString StrengthBandsText();
