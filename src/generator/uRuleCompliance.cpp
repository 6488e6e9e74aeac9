// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/uRuleCompliance.h"

#include "base/uFormat.h"

namespace {
// FormatMessage fills each %s with the limit or the required set that failed; sNotAllowed has none
// and is returned as it stands.
TResourceString sTooShort("urulecompliance.stooshort", "shorter than minlength: %s");
TResourceString sTooLong("urulecompliance.stoolong", "longer than maxlength: %s");
TResourceString sNotAllowed("urulecompliance.snotallowed", "holds a character that allowed does not list");
TResourceString sMissingRequired("urulecompliance.smissingrequired", "holds none of required: [%s]");
TResourceString sTooManyRepeated("urulecompliance.stoomanyrepeated",
                                 "repeats a character more often in a row than max-consecutive: %s");

// The longest run of one code point.
int LongestRun(const QList<uint>& CodePoints)
{
    int Longest = 0;
    int Run = 0;
    for (qsizetype I = 0; I < CodePoints.size(); ++I) {
        // The first character and every change start a run of 1: a, a, b, b, b gives 1, 2, 1, 2,
        // 3, so the result is 3. No characters give 0.
        Run = I > 0 && CodePoints[I] == CodePoints[I - 1] ? Run + 1 : 1;
        Longest = std::max(Longest, Run);
    }
    return Longest;
}

// The ASCII test must precede the cast: char16_t keeps only 16 bits, so U+10041 would turn into
// 0x41 and pass for "A".
bool HoldsAny(const QList<uint>& CodePoints, const TCharSet& Set)
{
    return std::any_of(CodePoints.begin(), CodePoints.end(),
                       [&](uint Ch) { return Ch < 0x80 && Set.Contains(QChar(char16_t(Ch))); });
}
} // namespace

// Returns at the first failure, so a password that breaks several properties is reported for the
// earliest one checked.
QString RuleViolation(const TPasswordRules& Rules, const QString& Password)
{
    const QList<uint> CodePoints = Password.toUcs4();
    const int Length = int(CodePoints.size());
    if (Rules.MinLength && Length < *Rules.MinLength)
        return FormatMessage(sTooShort.Text(), {QString::number(*Rules.MinLength)});
    if (Rules.MaxLength && Length > *Rules.MaxLength)
        return FormatMessage(sTooLong.Text(), {QString::number(*Rules.MaxLength)});
    // An empty password passes here, but fails below if any set is required.
    if (!std::all_of(CodePoints.begin(), CodePoints.end(),
                     [&](uint Ch) { return Ch < 0x80 && Rules.Allowed.Contains(QChar(char16_t(Ch))); }))
        return sNotAllowed.Text();
    // One character may meet several required sets.
    for (const TCharSet& Required : Rules.Required)
        if (!HoldsAny(CodePoints, Required))
            return FormatMessage(sMissingRequired.Text(), {Required.Characters()});
    // With a limit of 0, every non-empty password fails.
    if (Rules.MaxConsecutive && LongestRun(CodePoints) > *Rules.MaxConsecutive)
        return FormatMessage(sTooManyRepeated.Text(), {QString::number(*Rules.MaxConsecutive)});
    return QString();
}
