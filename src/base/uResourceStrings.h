// SPDX-License-Identifier: GPL-3.0-or-later
// The registry of translatable resource strings: every user-facing message of the program,
// under its identifier "<unit>.<name>" in lower case, with its default and current text.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Which of a catalogue's plural forms a number takes: the index the catalogue's Plural-Forms gives.
using TPluralChoice = std::function<qsizetype(qint64 Count)>;

class TResourceString
{
public:
    // Registers itself; define instances at namespace scope in the owning unit's .cpp.
    TResourceString(const char* Identifier, const char* DefaultText);
    // A text that has a form per number: in English DefaultText for 1 and DefaultPlural for any
    // other number.
    TResourceString(const char* Identifier, const char* DefaultText, const char* DefaultPlural);
    TResourceString(const TResourceString&) = delete;
    TResourceString& operator=(const TResourceString&) = delete;

    QString Identifier() const { return QString::fromLatin1(FIdentifier); }
    QString DefaultText() const { return QString::fromUtf8(FDefaultText); }
    bool IsPlural() const { return FDefaultPlural != nullptr; }
    QString DefaultPlural() const { return QString::fromUtf8(FDefaultPlural); }
    // The current text: the translation when one was installed, else the default (of a plural
    // text, its first form).
    QString Text() const { return FForms.value(0); }
    // The form that Count takes; a text without plural forms has the one.
    QString Text(qint64 Count) const;
    void SetText(const QString& Text);
    // A catalogue's forms of a plural text, and its choice among them.
    void SetForms(const QStringList& Forms, TPluralChoice Choice);
    void ResetText();

private:
    const char* FIdentifier;
    const char* FDefaultText;
    const char* FDefaultPlural = nullptr;
    QStringList FForms;
    TPluralChoice FChoice;
};

// Every registered resource string, in registration order.
const std::vector<TResourceString*>& AllResourceStrings();
// The string with this identifier (ASCII case ignored), or nullptr.
TResourceString* FindResourceString(const QString& Identifier);
// Puts every string back to its default text (tests, and a failed translation).
void ResetAllResourceStrings();
