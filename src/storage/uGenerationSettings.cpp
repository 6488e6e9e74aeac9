// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uGenerationSettings.h"

#include "generator/uSiteRules.h"
#include "storage/uGenerationKeys.h"
#include "storage/uOptions.h"
#include "storage/uSettings.h"

#include <algorithm>

namespace {
// The longest text a one-line edit holds; it cuts longer ones when they are set.
constexpr qsizetype LineEditMaxLength = 32767;

QString LineEditText(const QString& Text)
{
    return Text.left(LineEditMaxLength);
}

std::int32_t SpinEditValue(std::int32_t Value)
{
    // Zero and negative counts become 1 and larger ones MaxWindowCount, so 0 gives 1 and 5000
    // gives 1000.
    return std::clamp(Value, 1, MaxWindowCount);
}

TPwdGenCase WordCaseOf(std::int32_t Value)
{
    // The number comes from the file untested, so its range is checked before the cast.
    return Value >= pgcNone && Value <= pgcRandom ? TPwdGenCase(Value) : pgcNone;
}
} // namespace

TGenerationParameters GenerationParametersOf(const TSavedGeneration& Saved)
{
    const TGenerationKeys& S = Saved.Keys;
    TGenerationParameters P;
    P.GeneratorType = S.GeneratorType == gtWords ? gtWords : gtCharacters;
    P.PasswordLength = SpinEditValue(S.PasswordLength);
    P.NumberOfPasswords = SpinEditValue(S.NumberOfPasswords);
    P.UseLowerLetters = S.UseLowerLetters;
    P.UseUpperLetters = S.UseUpperLetters;
    P.UseDigits = S.UseDigits;
    P.DoubleDigitProbability = S.DoubleDigitProbability;
    P.NoSimilarChars = S.NoSimilarChars;
    P.CustomChars = LineEditText(S.CustomChars);
    P.CustomFormat = LineEditText(S.CustomFormat);
    P.UseCustomChars = S.UseCustomChars;
    P.UseCustomFormat = S.UseCustomFormat;
    P.NumberOfWords = SpinEditValue(S.NumberOfWords);
    P.WordDelimiter = LineEditText(S.WordDelimiter);
    P.WordListName = LineEditText(S.WordListName);
    P.WordCase = WordCaseOf(S.WordCase);
    P.AddRandomDigitAndSymbol = S.AddRandomDigitAndSymbol;
    // Unlike the texts above, the rules and the site are passed on uncut.
    P.PasswordRules = Saved.PasswordRules;
    P.PasswordSite = Saved.PasswordSite;
    return P;
}

TSavedGeneration SavedGenerationOf(const TGenerationParameters& P)
{
    // Nothing is clamped or cut in this direction. A trip through both functions can therefore
    // change a saved value: a PasswordLength of 0 becomes 1 in the parameters and is saved as 1.
    TSavedGeneration Saved;
    TGenerationKeys& Keys = Saved.Keys;
    Keys.GeneratorType = P.GeneratorType;
    Keys.PasswordLength = P.PasswordLength;
    Keys.NumberOfPasswords = P.NumberOfPasswords;
    Keys.UseLowerLetters = P.UseLowerLetters;
    Keys.UseUpperLetters = P.UseUpperLetters;
    Keys.UseDigits = P.UseDigits;
    Keys.DoubleDigitProbability = P.DoubleDigitProbability;
    Keys.NoSimilarChars = P.NoSimilarChars;
    Keys.UseCustomChars = P.UseCustomChars;
    Keys.UseCustomFormat = P.UseCustomFormat;
    Keys.CustomChars = P.CustomChars;
    Keys.CustomFormat = P.CustomFormat;
    Keys.WordListName = P.WordListName;
    Keys.NumberOfWords = P.NumberOfWords;
    Keys.WordDelimiter = P.WordDelimiter;
    Keys.WordCase = P.WordCase;
    Keys.AddRandomDigitAndSymbol = P.AddRandomDigitAndSymbol;
    Saved.PasswordRules = P.PasswordRules;
    Saved.PasswordSite = P.PasswordSite;
    return Saved;
}

TSavedGeneration SavedGeneration()
{
    // Keys is copied from the TGenerationKeys base of Settings, so later changes to the result do
    // not reach Settings or Options until StoreSavedGeneration.
    return {Settings, Options.PasswordRules, Options.PasswordSite};
}

void StoreSavedGeneration(const TSavedGeneration& Saved)
{
    // Assigning through the base reference replaces the generation keys only; the other settings,
    // such as LanguageCode, keep their values. This changes memory, not the files, which
    // SaveProgramState writes.
    static_cast<TGenerationKeys&>(Settings) = Saved.Keys;
    Options.PasswordRules = Saved.PasswordRules;
    Options.PasswordSite = Saved.PasswordSite;
}

void ApplySavedSite(TSavedGeneration& Saved, const TSiteRules& Sites)
{
    // No site means the rules were typed out, so they stay as they are.
    if (Saved.PasswordSite.isEmpty())
        return;
    const std::optional<TSiteRule> Site = Sites.Find(Saved.PasswordSite);
    if (!Site) {
        // With the site cleared, the kept rule text counts as typed out from here on, and a later
        // call returns at the first test.
        Saved.PasswordSite.clear();
        return;
    }
    // Name and rules are taken from the same entry, replacing the saved rule text even if it
    // differs. Only the caller's value changes; it has to be stored to last.
    Saved.PasswordSite = Site->Domain;
    Saved.PasswordRules = Site->Rules;
}
