// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uParameterSummary.h"

#include "base/uFormat.h"
#include "base/uResourceStrings.h"

#include <QStringList>
#include <algorithm>

namespace {
TResourceString sSummaryCharacters("uparametersummary.ssummarycharacters", "%s character (%s)", "%s characters (%s)");
TResourceString sSummaryRules("uparametersummary.ssummaryrules", "Characters by the rules \"%s\"");
TResourceString sSummarySiteRules("uparametersummary.ssummarysiterules", "Characters by the rules of %s");
TResourceString sSummaryWords("uparametersummary.ssummarywords", "%s word of the list \"%s\"",
                              "%s words of the list \"%s\"");
TResourceString sSummaryNoClasses("uparametersummary.ssummarynoclasses", "none chosen");
TResourceString sSummaryLower("uparametersummary.ssummarylower", "lower letters");
TResourceString sSummaryUpper("uparametersummary.ssummaryupper", "upper letters");
TResourceString sSummaryDigits("uparametersummary.ssummarydigits", "digits");
TResourceString sSummaryDoubleDigits("uparametersummary.ssummarydoubledigits", "digits twice as likely");
TResourceString sSummaryCustom("uparametersummary.ssummarycustom", "custom \"%s\"");
TResourceString sSummaryNoSimilar("uparametersummary.ssummarynosimilar", "no look-alikes");
TResourceString sSummaryFormat("uparametersummary.ssummaryformat", "format \"%s\"");
TResourceString sSummaryExcluded("uparametersummary.ssummaryexcluded", "never \"%s\"");
TResourceString sSummaryDelimiter("uparametersummary.ssummarydelimiter", "joined by \"%s\"");
TResourceString sSummaryCase("uparametersummary.ssummarycase", "case: %s");
TResourceString sSummaryDigitAndSymbol("uparametersummary.ssummarydigitandsymbol", "a digit and a symbol added");

QString Count(std::int32_t Value)
{
    return QString::number(std::clamp(Value, 1, MaxWindowCount));
}

QString CharacterSummary(const TGenerationParameters& Parameters)
{
    QStringList Parts;
    if (Parameters.UseLowerLetters)
        Parts.append(sSummaryLower.Text());
    if (Parameters.UseUpperLetters)
        Parts.append(sSummaryUpper.Text());
    if (Parameters.UseDigits)
        Parts.append(Parameters.DoubleDigitProbability ? sSummaryDoubleDigits.Text() : sSummaryDigits.Text());
    if (Parameters.UseCustomChars && !Parameters.CustomChars.isEmpty())
        Parts.append(FormatMessage(sSummaryCustom.Text(), {Parameters.CustomChars}));
    if (Parts.isEmpty())
        Parts.append(sSummaryNoClasses.Text());
    if (Parameters.NoSimilarChars)
        Parts.append(sSummaryNoSimilar.Text());
    if (Parameters.UseCustomFormat && !Parameters.CustomFormat.isEmpty())
        Parts.append(FormatMessage(sSummaryFormat.Text(), {Parameters.CustomFormat}));
    if (!Parameters.ExcludedCharacters.isEmpty())
        Parts.append(FormatMessage(sSummaryExcluded.Text(), {Parameters.ExcludedCharacters}));
    return FormatMessage(sSummaryCharacters.Text(Parameters.PasswordLength),
                         {Count(Parameters.PasswordLength), Parts.join(QStringLiteral(", "))});
}

QString WordSummary(const TGenerationParameters& Parameters)
{
    QStringList Parts{FormatMessage(sSummaryWords.Text(Parameters.NumberOfWords),
                                    {Count(Parameters.NumberOfWords), Parameters.WordListName})};
    Parts.append(FormatMessage(sSummaryDelimiter.Text(), {Parameters.WordDelimiter}));
    if (Parameters.WordCase != pgcNone)
        Parts.append(FormatMessage(sSummaryCase.Text(), {WordCaseName(Parameters.WordCase)}));
    if (Parameters.AddRandomDigitAndSymbol)
        Parts.append(sSummaryDigitAndSymbol.Text());
    return Parts.join(QStringLiteral(", "));
}
} // namespace

QString ParameterSummary(const TGenerationParameters& Parameters)
{
    if (Parameters.GeneratorType == gtWords)
        return WordSummary(Parameters);
    if (RulesApply(Parameters) && !Parameters.PasswordSite.isEmpty())
        return FormatMessage(sSummarySiteRules.Text(), {Parameters.PasswordSite});
    if (RulesApply(Parameters))
        return FormatMessage(sSummaryRules.Text(), {Parameters.PasswordRules.trimmed()});
    return CharacterSummary(Parameters);
}
