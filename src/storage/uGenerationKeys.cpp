// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uGenerationKeys.h"

#include "base/uTextUtils.h"
#include "storage/uGenerationFields.h"
#include "storage/uIniFile.h"

namespace {
const QChar Quote = u'"';

// Visit(Field) for every field kept in Settings.ini, in the file's order.
template <typename TVisitor> void ForEachSettingsField(TVisitor&& Visit)
{
    for (const TGenerationField& Field : GenerationFields())
        if (Field.Home == TFieldHome::Settings)
            Visit(Field);
}
} // namespace

void TGenerationKeys::LoadKeys(const TIniFile& Ini, QStringView Section)
{
    ForEachSettingsField([&](const TGenerationField& Field) {
        SetKeyValue(Field, *this, ReadFieldValue(Ini, Section, Field, KeyValue(Field, *this)));
    });
}

void TGenerationKeys::SaveKeys(TIniFile& Ini, QStringView Section) const
{
    ForEachSettingsField(
        [&](const TGenerationField& Field) { WriteFieldValue(Ini, Section, Field, KeyValue(Field, *this)); });
}

void TGenerationKeys::ResetKeys()
{
    ForEachSettingsField([&](const TGenerationField& Field) { SetKeyValue(Field, *this, Field.Default); });
}

QString TGenerationKeys::EncodeWordDelimiter(const QString& S)
{
    // The file's lines hold no line break, and no password either: one is dropped before the
    // quoting, not by the writer from the quoted text, so what is written decodes to what was meant.
    QString Doubled = RemoveLineBreaks(S);
    if (Doubled.isEmpty())
        return Doubled;
    Doubled.replace(Quote, QStringLiteral("\"\""));
    return Quote + Doubled + Quote;
}

QString TGenerationKeys::DecodeWordDelimiter(const QString& S)
{
    if (S.isEmpty() || S.front() != Quote)
        return S;
    QString Result;
    for (qsizetype I = 1; I < S.size(); ++I) {
        if (S[I] != Quote) {
            Result += S[I];
        } else if (I + 1 < S.size() && S[I + 1] == Quote) {
            Result += Quote;
            ++I;
        } else {
            break; // the closing quote; whatever follows it is dropped
        }
    }
    return Result;
}
