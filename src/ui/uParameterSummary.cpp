// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uParameterSummary.h"

#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "storage/uGenerationFields.h"

#include <QStringList>

namespace {
TResourceString sSummaryWithParts("uparametersummary.ssummarywithparts", "%s (%s)");
TResourceString sSummaryNoClasses("uparametersummary.ssummarynoclasses", "none chosen");

// A field's words, with its value where they hold one.
QString FieldWords(const TGenerationField& Field, const TFieldValue& Value)
{
    if (const QString* Text = std::get_if<QString>(&Value))
        return FormatMessage(Field.Summary->Text(), {*Text});
    // "1 character", "2 characters": a number takes its plural form.
    if (const std::int32_t* Number = std::get_if<std::int32_t>(&Value))
        return FormatMessage(Field.Summary->Text(*Number),
                             {Field.ValueName ? Field.ValueName(*Number) : QString::number(*Number)});
    return Field.Summary->Text();
}

// Whether the field is said: a head always, a part while it is set (a text the option takes empty
// too, such as no delimiter).
bool IsSaid(const TGenerationField& Field, const TFieldValue& Value)
{
    if (Field.SummaryHead && !std::holds_alternative<QString>(Value))
        return true;
    const TOptionSpec* Option = FieldOption(Field);
    return IsSet(Value) || (std::holds_alternative<QString>(Value) && Option && Option->EmptyAllowed);
}
} // namespace

QString ParameterSummary(const TGenerationParameters& Parameters)
{
    QStringList Heads;
    QStringList Parts;
    // The words of each said field, by key, so that a gated field can take its gate's place.
    QList<const char16_t*> PartKeys;
    bool CharactersChosen = false;
    bool ChoosesCharacters = false;
    for (const TGenerationField& Field : GenerationFields()) {
        if (!Field.Summary || !FieldApplies(Field, Parameters))
            continue;
        ChoosesCharacters = ChoosesCharacters || Field.ChoosesCharacters;
        const TFieldValue Value = UsableValue(Field, ParameterValue(Field, Parameters));
        if (!IsSaid(Field, Value))
            continue;
        CharactersChosen = CharactersChosen || Field.ChoosesCharacters;
        const QString Words = FieldWords(Field, Value);
        if (Field.SummaryHead) {
            Heads.append(Words);
            continue;
        }
        const qsizetype GateAt =
            Field.Gate ? PartKeys.indexOf(FindGenerationField(Field.Gate)->Key) : qsizetype(-1);
        if (GateAt >= 0) {
            Parts[GateAt] = Words;
            PartKeys[GateAt] = Field.Key;
        } else {
            Parts.append(Words);
            PartKeys.append(Field.Key);
        }
    }
    if (ChoosesCharacters && !CharactersChosen)
        Parts.prepend(sSummaryNoClasses.Text());
    const QString Head = Heads.join(u' ');
    return Parts.isEmpty() ? Head : FormatMessage(sSummaryWithParts.Text(), {Head, Parts.join(QStringLiteral(", "))});
}
