// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uStrengthBands.h"

#include "base/uFormat.h"
#include "base/uResourceStrings.h"

#include <QStringList>

// Shown by the main window's strength figure first, hence their identifiers.
TResourceString sStrengthWeak("fmain.sstrengthweak", "weak");
TResourceString sStrengthFair("fmain.sstrengthfair", "fair");
TResourceString sStrengthStrong("fmain.sstrengthstrong", "strong");
TResourceString sStrengthVeryStrong("fmain.sstrengthverystrong", "very strong");

namespace {
// The band's name fills the first placeholder and the figure the second, so a translation has to
// keep that order.
TResourceString sBandBelow("ustrengthbands.sbandbelow", "%s below %s bits");
TResourceString sBandFrom("ustrengthbands.sbandfrom", "%s from %s bits");

struct TBandFloor
{
    TStrengthBand Band;
    double Bits;
};
// The lowest figure of each band above the first.
constexpr TBandFloor Floors[] = {{sbFair, 50.0}, {sbStrong, 70.0}, {sbVeryStrong, 100.0}};
} // namespace

// The floors ascend, so the last one reached wins: 75 passes 50 and 70 but not 100 and is strong.
// A floor belongs to the band it opens, so exactly 70 is strong too.
TStrengthBand StrengthBand(double Bits)
{
    TStrengthBand Band = sbWeak;
    for (const TBandFloor& Floor : Floors)
        if (Bits >= Floor.Bits)
            Band = Floor.Band;
    return Band;
}

QString StrengthBandName(TStrengthBand Band)
{
    switch (Band) {
    case sbWeak:
        return sStrengthWeak.Text();
    case sbFair:
        return sStrengthFair.Text();
    case sbStrong:
        return sStrengthStrong.Text();
    case sbVeryStrong:
        break;
    }
    return sStrengthVeryStrong.Text();
}

QString StrengthBandsText()
{
    QStringList Parts;
    TStrengthBand Below = sbWeak;
    for (const TBandFloor& Floor : Floors) {
        // Each floor is the upper limit of the band before it: sbWeak is paired with 50, sbFair
        // with 70 and sbStrong with 100.
        Parts.append(FormatMessage(sBandBelow.Text(), {StrengthBandName(Below), QString::number(Floor.Bits)}));
        Below = Floor.Band;
    }
    // Below is now sbVeryStrong, which has no upper limit, so the last floor is used a second
    // time, as its start: "very strong from 100 bits".
    Parts.append(FormatMessage(sBandFrom.Text(),
                               {StrengthBandName(Below), QString::number(Floors[std::size(Floors) - 1].Bits)}));
    return Parts.join(QStringLiteral(", "));
}
