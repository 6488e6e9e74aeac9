// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uCommandLineOptions.h"

#include "base/uConfig.h"
#include "base/uFormat.h"

#include <algorithm>

namespace {
// Keeps the table of batch-run options and renders it as help. RunOptionsHelp walks the table,
// lets OptionTerm and OptionText make the two cells of a row, and passes the rows to
// AlignedColumns, which wraps the texts with WrapText. The table refers to the texts by pointer,
// and they are read when the help is made. The naming and layout functions keep no state and also
// serve help paragraphs outside the table.
TResourceString sHelpCount("ucommandlineoptions.shelpcount", "the number of passwords");
TResourceString sHelpLength("ucommandlineoptions.shelplength", "the length of a character password");
TResourceString sHelpFormat("ucommandlineoptions.shelpformat",
                            "shape every character password by a format template (see below)");
TResourceString sHelpLower("ucommandlineoptions.shelplower", "use lower-case letters");
TResourceString sHelpUpper("ucommandlineoptions.shelpupper", "use upper-case letters");
TResourceString sHelpDigits("ucommandlineoptions.shelpdigits", "use digits");
TResourceString sHelpSymbols("ucommandlineoptions.shelpsymbols",
                             "use symbols: the 32 punctuation marks of ASCII");
TResourceString sHelpEveryClass("ucommandlineoptions.shelpeveryclass",
                                "put every chosen kind of character in each password at least once");
TResourceString sHelpDoubleDigits("ucommandlineoptions.shelpdoubledigits", "make digits twice as likely");
TResourceString sHelpSimilar("ucommandlineoptions.shelpsimilar",
                             "allow the look-alike characters 1iIl0oO and the look-alike symbols '`|");
TResourceString sHelpCustom("ucommandlineoptions.shelpcustom", "add these characters to the set");
TResourceString sHelpExclude("ucommandlineoptions.shelpexclude",
                             "never draw these characters (also for templates, password rules and words)");
TResourceString sHelpWords("ucommandlineoptions.shelpwords", "join this many words of the word list");
TResourceString sHelpWordList("ucommandlineoptions.shelpwordlist",
                              "the word list: a name of the Words folder or a file");
TResourceString sHelpDelimiter("ucommandlineoptions.shelpdelimiter", "the text between the words (may be empty)");
TResourceString sHelpCase("ucommandlineoptions.shelpcase", "the case of the words");
TResourceString sHelpDigitAndSymbol("ucommandlineoptions.shelpdigitandsymbol",
                                    "add one random digit and one random symbol");
TResourceString sHelpProfile("ucommandlineoptions.shelpprofile",
                             "start from a saved profile instead of the saved settings");
TResourceString sHelpRules("ucommandlineoptions.shelprules",
                           "passwords that satisfy these password rules, such as \"minlength: 16; required: digit\"");
TResourceString sHelpSite("ucommandlineoptions.shelpsite",
                          "the password rules listed for this website, a domain or a web address");
TResourceString sHelpBreachList("ucommandlineoptions.shelpbreachlist",
                                "with --check: look each password up in this offline copy of the breached-password "
                                "list (the SHA-1 list ordered by hash, HASH:COUNT lines, as published)");
TResourceString sHelpQuiet("ucommandlineoptions.shelpquiet", "print no warnings");
TResourceString sHelpVerbose("ucommandlineoptions.shelpverbose",
                             "print the strength and the parameters used on standard error");
// Filled with Minimum and Maximum for options that have a range, as in "(1 to 1000)".
TResourceString sRange("ucommandlineoptions.srange", "(%s to %s)");
TResourceString sChoices("ucommandlineoptions.schoices", "(%s)");
TResourceString sNegation("ucommandlineoptions.snegation", "(the opposite: %s)");

// In the order of the word case numbers.
constexpr const char* WordCaseChoices = "none|lower|upper|capitalize|random";

using G = TOptionGenerator;
using R = TRunOptions;

// In the order of the help. Short names follow pwgen, keepassxc-cli and xkcdpass where those agree
// with each other; see the notes of the manual page.
constexpr TOptionSpec Specs[] = {
    {"count", 'N', 0, &R::Count, G::Any, "n", 1, MaxBatchCount, nullptr, false, &sHelpCount},
    {"length", 'L', 0, &R::Length, G::Characters, "n", 1, MaxWindowCount, nullptr, false, &sHelpLength},
    {"format", 0, 0, &R::Format, G::Characters, "template", 0, 0, nullptr, false, &sHelpFormat},
    {"lower", 'l', 0, &R::Lower, G::Characters, "", 0, 0, nullptr, false, &sHelpLower},
    {"upper", 'U', 'A', &R::Upper, G::Characters, "", 0, 0, nullptr, false, &sHelpUpper},
    {"digits", 'n', '0', &R::Digits, G::Characters, "", 0, 0, nullptr, false, &sHelpDigits},
    {"symbols", 's', 0, &R::Symbols, G::Characters, "", 0, 0, nullptr, false, &sHelpSymbols},
    {"every-class", 0, 0, &R::EveryClass, G::Characters, "", 0, 0, nullptr, false, &sHelpEveryClass},
    {"double-digits", 0, 0, &R::DoubleDigits, G::Characters, "", 0, 0, nullptr, false, &sHelpDoubleDigits},
    {"similar", 0, 'B', &R::Similar, G::Characters, "", 0, 0, nullptr, false, &sHelpSimilar},
    {"custom", 'c', 0, &R::Custom, G::Characters, "chars", 0, 0, nullptr, false, &sHelpCustom},
    {"exclude", 'x', 0, &R::Exclude, G::Any, "chars", 0, 0, nullptr, false, &sHelpExclude},
    {"words", 'W', 0, &R::Words, G::Words, "n", 1, MaxWindowCount, nullptr, false, &sHelpWords},
    {"wordlist", 'w', 0, &R::WordList, G::Words, "name", 0, 0, nullptr, false, &sHelpWordList},
    {"delimiter", 'd', 0, &R::Delimiter, G::Words, "text", 0, 0, nullptr, true, &sHelpDelimiter},
    {"case", 'C', 0, &R::Case, G::Words, "case", 0, 0, WordCaseChoices, false, &sHelpCase},
    {"digit-and-symbol", 0, 0, &R::DigitAndSymbol, G::Words, "", 0, 0, nullptr, false, &sHelpDigitAndSymbol},
    {"profile", 0, 0, &R::Profile, G::Any, "name", 0, 0, nullptr, false, &sHelpProfile},
    {"rules", 0, 0, &R::Rules, G::Characters, "rules", 0, 0, nullptr, false, &sHelpRules},
    {"site", 0, 0, &R::Site, G::Characters, "domain", 0, 0, nullptr, false, &sHelpSite},
    {"hibp", 0, 0, &R::BreachList, G::Check, "file", 0, 0, nullptr, false, &sHelpBreachList},
    {"quiet", 'q', 0, &R::Quiet, G::Any, "", 0, 0, nullptr, false, &sHelpQuiet},
    {"verbose", 'v', 0, &R::Verbose, G::Any, "", 0, 0, nullptr, false, &sHelpVerbose},
};

// "-L, --length <n>", "    --lower, -0 --no-lower" and so on: the left column of an option.
QString OptionTerm(const TOptionSpec& Spec)
{
    // The four blanks are as wide as "-L, ", so the long names line up whether or not an option
    // has a short one.
    QString Term = Spec.ShortName ? ShortOptionName(Spec.ShortName) + QStringLiteral(", ") : QStringLiteral("    ");
    Term += LongOptionName(Spec);
    // ValueName is dereferenced without a null check, so a row without a value has to give "" and
    // not nullptr.
    if (*Spec.ValueName)
        Term += QStringLiteral(" <") + QLatin1String(Spec.ValueName) + u'>';
    return Term;
}

// Adds to the help sentence what the table knows about the value: range, choices, then the
// opposite switch. Limits and names are thus taken from the row and need not be repeated in the
// sentence.
QString OptionText(const TOptionSpec& Spec)
{
    QString Text = Spec.Help->Text();
    // A Maximum of 0 stands for no range, which is how the text, switch and choice rows are
    // written. The count row ends in "(1 to 10000000)", without digit grouping.
    if (Spec.Maximum > 0)
        Text += u' ' + FormatMessage(sRange.Text(), {QString::number(Spec.Minimum), QString::number(Spec.Maximum)});
    // Turns "none|lower|upper|capitalize|random" into "(none, lower, upper, capitalize, random)".
    // The stored string keeps its bars, because WordCaseValues splits at them.
    if (Spec.Choices)
        Text += u' ' +
                FormatMessage(sChoices.Text(), {QString::fromLatin1(Spec.Choices).replace(u'|', QStringLiteral(", "))});
    // Flags such as --quiet are left out here, as they have no opposite form.
    if (IsToggle(Spec)) {
        QString Negated = NegatedOptionName(Spec);
        // For --upper this gives "--no-upper, -A".
        if (Spec.NegatedShort)
            Negated += QStringLiteral(", ") + ShortOptionName(Spec.NegatedShort);
        Text += u' ' + FormatMessage(sNegation.Text(), {Negated});
    }
    return Text;
}
} // namespace

// The span looks into a constant array of static storage, so it and references to its entries stay
// valid for the whole run.
std::span<const TOptionSpec> RunOptionSpecs()
{
    return Specs;
}

// The position in the list is the number stored in Case: "capitalize" is at index 3. Reordering or
// inserting names in WordCaseChoices therefore changes what the numbers mean.
QStringList WordCaseValues()
{
    return QString::fromLatin1(WordCaseChoices).split(u'|');
}

QString LongOptionName(const TOptionSpec& Spec)
{
    return LongOptionName(Spec.Name);
}

QString LongOptionName(const char* Name)
{
    return OptionPrefix() + QLatin1String(Name);
}

// Builds the name for whatever option it is given, so a caller has to ask IsToggle first, as
// OptionText does.
QString NegatedOptionName(const TOptionSpec& Spec)
{
    return OptionPrefix() + QStringLiteral("no-") + QLatin1String(Spec.Name);
}

bool IsToggle(const TOptionSpec& Spec)
{
    // The type of the field decides: std::optional<bool> can tell "not given" from "turned off",
    // which a negated form needs, while a plain bool is a flag. Changing a field's type in
    // TRunOptions therefore also changes whether the help shows a "--no-" form.
    return std::holds_alternative<std::optional<bool> TRunOptions::*>(Spec.Field);
}

QString ShortOptionName(char Letter)
{
    // Letter must not be 0, the table's mark for no short name; OptionTerm and OptionText test for
    // that before they call.
    return QString(u'-') + QLatin1Char(Letter);
}

QStringList WrapText(const QString& Text, int Width)
{
    QStringList Lines;
    QString Line;
    // Skipping empty parts collapses runs of blanks and drops those at either end. Tabs and line
    // breaks are not blanks here and stay inside their word.
    for (const QString& Word : Text.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the blank that would join the word to the line, so a line may fill Width
        // exactly: at Width 10, "four" and "words" share a line (4 + 1 + 5). The test for an empty
        // Line keeps a word longer than Width from leaving an empty line before it.
        if (!Line.isEmpty() && Line.size() + 1 + Word.size() > Width) {
            Lines.append(Line);
            Line.clear();
        }
        Line += (Line.isEmpty() ? QString() : QStringLiteral(" ")) + Word;
    }
    // Stores the last, unfinished line. An empty text yields one empty line instead of an empty
    // list, which AlignedColumns relies on when it takes the first line.
    if (!Line.isEmpty() || Lines.isEmpty())
        Lines.append(Line);
    return Lines;
}

QStringList AlignedColumns(const QList<std::pair<QString, QString>>& Rows, int Width)
{
    // The terms' column is as wide as the widest term, but never so wide that no text fits beside it.
    const int Indent = 2;
    const int Gap = 2;
    qsizetype TermWidth = 0;
    for (const auto& Row : Rows)
        TermWidth = std::max(TermWidth, Row.first.size());
    // Limits the term column to half of Width less indent and gap, but not below 8. At Width 80
    // the limit is 36, so the widest option term, "--format <template>" with its four blanks (23
    // characters), sets the column; at Width 40 the limit is 16 and some terms are too long for
    // it.
    TermWidth = std::min<qsizetype>(TermWidth, std::max(Width / 2 - Indent - Gap, 8));
    const int TextColumn = Indent + int(TermWidth) + Gap;
    // The text gets at least 20 columns, even if the lines then run past Width: at Width 30 with
    // long terms it starts after 15 columns, and lines may reach 35.
    const int TextWidth = std::max(Width - TextColumn, 20);
    QStringList Lines;
    for (const auto& [Term, Text] : Rows) {
        const QStringList Wrapped = WrapText(Text, TextWidth);
        QString First = QString(Indent, u' ') + Term;
        // A term too long for the column gets a line of its own, and its text starts on the next
        // line in the common column, so one long term does not push the other texts to the right.
        if (Term.size() > TermWidth) {
            Lines.append(First);
            First = QString(TextColumn, u' ');
        } else {
            // The count cannot be negative: the term fits its column here, so at least the gap of
            // 2 blanks remains.
            First += QString(TextColumn - First.size(), u' ');
        }
        Lines.append(First + Wrapped.first());
        // The remaining lines are indented to the text column, which keeps the term column free
        // for terms.
        for (qsizetype I = 1; I < Wrapped.size(); ++I)
            Lines.append(QString(TextColumn, u' ') + Wrapped[I]);
    }
    return Lines;
}

QStringList RunOptionsHelp(int Width)
{
    QList<std::pair<QString, QString>> Rows;
    // All rows are collected before the layout, since the column width depends on the longest
    // term. The table's order is the order of the help.
    for (const TOptionSpec& Spec : Specs)
        Rows.append({OptionTerm(Spec), OptionText(Spec)});
    return AlignedColumns(Rows, Width);
}
