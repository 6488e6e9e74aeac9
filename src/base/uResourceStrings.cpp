// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uResourceStrings.h"

#include <algorithm>

namespace {
// A function-local registry, so that strings defined in any unit may register during
// static initialisation whatever the order of the units.
std::vector<TResourceString*>& Registry()
{
    // Holds bare addresses and nothing takes one out, so a registered string must live as long as
    // the registry is used.
    static std::vector<TResourceString*> Strings;
    return Strings;
}
} // namespace

TResourceString::TResourceString(const char* Identifier, const char* DefaultText)
    : FIdentifier(Identifier), FDefaultText(DefaultText)
{
    ResetText();
    Registry().push_back(this);
}

TResourceString::TResourceString(const char* Identifier, const char* DefaultText, const char* DefaultPlural)
    : FIdentifier(Identifier), FDefaultText(DefaultText), FDefaultPlural(DefaultPlural)
{
    // The initialiser list has set FDefaultPlural by now, so this installs both forms and the
    // choice between them.
    ResetText();
    Registry().push_back(this);
}

QString TResourceString::Text(qint64 Count) const
{
    // Without a choice every count takes form 0. An index outside the list is brought to its
    // nearest end: with two forms, 5 becomes 1 and -1 becomes 0.
    const qsizetype Form = FChoice ? FChoice(Count) : 0;
    return FForms.value(std::clamp<qsizetype>(Form, 0, FForms.size() - 1));
}

void TResourceString::SetText(const QString& Text)
{
    FForms = {Text};
    FChoice = nullptr;
}

void TResourceString::SetForms(const QStringList& Forms, TPluralChoice Choice)
{
    FForms = Forms;
    FChoice = std::move(Choice);
}

void TResourceString::ResetText()
{
    FForms = {DefaultText()};
    FChoice = nullptr;
    // A text without a plural keeps the single form and the empty choice set above.
    if (IsPlural()) {
        FForms.append(DefaultPlural());
        // The comparison serves as the index: 1 gives 0, the singular, while 0, 2 and -1 give 1,
        // the plural.
        FChoice = [](qint64 Count) { return qsizetype(Count != 1); };
    }
}

const std::vector<TResourceString*>& AllResourceStrings()
{
    return Registry();
}

TResourceString* FindResourceString(const QString& Identifier)
{
    // A linear search in registration order, so of two strings with the same identifier the first
    // registered is found.
    for (TResourceString* String : Registry())
        if (String->Identifier().compare(Identifier, Qt::CaseInsensitive) == 0)
            return String;
    return nullptr;
}

void ResetAllResourceStrings()
{
    for (TResourceString* String : Registry())
        String->ResetText();
}
