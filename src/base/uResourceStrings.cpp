// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uResourceStrings.h"

namespace {
// A function-local registry, so that strings defined in any unit may register during
// static initialisation whatever the order of the units.
std::vector<TResourceString*>& Registry()
{
    static std::vector<TResourceString*> Strings;
    return Strings;
}
} // namespace

TResourceString::TResourceString(const char* Identifier, const char* DefaultText)
    : FIdentifier(Identifier), FDefaultText(DefaultText), FText(QString::fromUtf8(DefaultText))
{
    Registry().push_back(this);
}

const std::vector<TResourceString*>& AllResourceStrings()
{
    return Registry();
}

TResourceString* FindResourceString(const QString& Identifier)
{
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
