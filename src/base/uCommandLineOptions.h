// SPDX-License-Identifier: GPL-3.0-or-later
// The options of one batch run, each described once: its long and short names, the kind of value it
// takes, the field it sets, the generator it belongs to and its help line. The parser, the help text
// and the parser's test read the same table, so an option cannot be forgotten in one of them.
#pragma once

#include "base/uConfig.h"
#include "base/uResourceStrings.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

// What the options of one run ask for; an option not given leaves its field empty. Never saved.
struct TRunOptions
{
    std::optional<std::int32_t> Count;
    std::optional<std::int32_t> Length;
    std::optional<QString> Format;
    std::optional<bool> Lower;
    std::optional<bool> Upper;
    std::optional<bool> Digits;
    std::optional<bool> Symbols;
    std::optional<bool> EveryClass;
    std::optional<bool> DoubleDigits;
    std::optional<bool> Similar;
    std::optional<QString> Custom;
    std::optional<QString> Exclude;
    std::optional<std::int32_t> Words;
    std::optional<QString> WordList;
    std::optional<QString> Delimiter;
    // The word case by its number (0 none ... 4 random), in the order of WordCaseValues.
    std::optional<std::int32_t> Case;
    std::optional<bool> DigitAndSymbol;
    std::optional<QString> Profile;
    std::optional<QString> Rules;
    std::optional<QString> Site;
    // For --check: an offline copy of the breached-password list.
    std::optional<QString> BreachList;
    bool Quiet = false;
    bool Verbose = false;
};

// The generator an option belongs to: two options of different generators exclude each other. A
// Check option belongs to --check alone.
enum class TOptionGenerator
{
    Any,
    Characters,
    Words,
    Check
};

// Where an option's value goes. A whole number (with its range) or a choice among names, a text,
// a switch with a "--no-" form, or a flag without one.
using TOptionField = std::variant<std::optional<std::int32_t> TRunOptions::*, std::optional<QString> TRunOptions::*,
                                  std::optional<bool> TRunOptions::*, bool TRunOptions::*>;

struct TOptionSpec
{
    const char* Name;
    // The short form ("-L"), 0 for none; NegatedShort is the short form of "--no-NAME".
    char ShortName;
    char NegatedShort;
    TOptionField Field;
    TOptionGenerator Generator;
    // The value's name in the help (empty for a switch or flag).
    const char* ValueName;
    std::int32_t Minimum;
    std::int32_t Maximum;
    // For a choice: the names it accepts, separated by "|"; the value stored is the index.
    const char* Choices;
    // An empty text is a value of its own (an empty delimiter), not a missing one.
    bool EmptyAllowed;
    const TResourceString* Help;
};

std::span<const TOptionSpec> RunOptionSpecs();

// The word case names that --case accepts, in the order of their numbers.
QStringList WordCaseValues();

// "--count", or "-L" for a short name.
QString LongOptionName(const TOptionSpec& Spec);
// The same for a switch or option by its name ("file" is "--file"), also one outside the table.
QString LongOptionName(const char* Name);
QString ShortOptionName(char Letter);
// "--no-lower": the form of a switch that turns it off.
QString NegatedOptionName(const TOptionSpec& Spec);
bool IsToggle(const TOptionSpec& Spec);

// The help lines of the options: "  -L, --length <n>  the text (1 to 1000)", the texts wrapped at
// Width columns and aligned in one column.
QStringList RunOptionsHelp(int Width);
// Two aligned columns: each term, then its text wrapped at Width columns.
QStringList AlignedColumns(const QList<std::pair<QString, QString>>& Rows, int Width);
// Text broken at blanks into lines of at most Width characters (a longer word stands alone).
QStringList WrapText(const QString& Text, int Width);
