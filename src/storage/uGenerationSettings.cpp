// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uGenerationSettings.h"

#include "generator/uSiteRules.h"
#include "storage/uGenerationFields.h"
#include "storage/uOptions.h"
#include "storage/uSettings.h"

// Converts between the parameters a generation runs with and the split form it is saved in, and
// moves that form in and out of the globals Settings and Options. Both conversions walk
// GenerationFields, so a field described there is carried each way without a change here. Only
// GenerationParametersOf passes values through UsableValue; the way back does not.
TGenerationParameters GenerationParametersOf(const TSavedGeneration& Saved)
{
    TGenerationParameters P;
    for (const TGenerationField& Field : GenerationFields())
        SetParameterValue(Field, P, UsableValue(Field, SavedValue(Field, Saved)));
    return P;
}

TSavedGeneration SavedGenerationOf(const TGenerationParameters& Parameters)
{
    TSavedGeneration Saved;
    for (const TGenerationField& Field : GenerationFields())
        SetSavedValue(Field, Saved, ParameterValue(Field, Parameters));
    return Saved;
}

TSavedGeneration SavedGeneration()
{
    return {Settings, Options.Generation};
}

void StoreSavedGeneration(const TSavedGeneration& Saved)
{
    // Assigned through the base type, so only the generation keys in Settings change.
    static_cast<TGenerationKeys&>(Settings) = Saved.Keys;
    for (const TGenerationField& Field : GenerationFields())
        if (Field.Home == TFieldHome::Options)
            SetParameterValue(Field, Options.Generation, ParameterValue(Field, Saved.Beside));
}

void ApplySavedSite(TSavedGeneration& Saved, const TSiteRules& Sites)
{
    if (Saved.Beside.PasswordSite.isEmpty())
        return;
    const std::optional<TSiteRule> Site = Sites.Find(Saved.Beside.PasswordSite);
    if (!Site) {
        Saved.Beside.PasswordSite.clear();
        return;
    }
    // The database's own spelling of the site replaces the saved one.
    Saved.Beside.PasswordSite = Site->Domain;
    Saved.Beside.PasswordRules = Site->Rules;
}
