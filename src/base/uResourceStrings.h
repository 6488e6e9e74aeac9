// SPDX-License-Identifier: GPL-3.0-or-later
// The registry of translatable resource strings: every user-facing message of the program,
// under its identifier "<unit>.<name>" in lower case, with its default and current text.
#pragma once

#include <QString>
#include <vector>

class TResourceString
{
public:
    // Registers itself; define instances at namespace scope in the owning unit's .cpp.
    TResourceString(const char* Identifier, const char* DefaultText);
    TResourceString(const TResourceString&) = delete;
    TResourceString& operator=(const TResourceString&) = delete;

    QString Identifier() const { return QString::fromLatin1(FIdentifier); }
    QString DefaultText() const { return QString::fromUtf8(FDefaultText); }
    // The current text: the translation when one was installed, else the default.
    QString Text() const { return FText; }
    void SetText(const QString& Text) { FText = Text; }
    void ResetText() { FText = DefaultText(); }

private:
    const char* FIdentifier;
    const char* FDefaultText;
    QString FText;
};

// Every registered resource string, in registration order.
const std::vector<TResourceString*>& AllResourceStrings();
// The string with this identifier (ASCII case ignored), or nullptr.
TResourceString* FindResourceString(const QString& Identifier);
// Puts every string back to its default text (tests, and a failed translation).
void ResetAllResourceStrings();
