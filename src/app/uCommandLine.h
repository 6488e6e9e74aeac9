// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: which run it asks for (the window, or a batch switch in the first argument),
// the options that change one batch run, and the help text that lists them.
#pragma once

#include "base/uResourceStrings.h"
#include "generator/uGenerationParameters.h"

struct TSavedGeneration;

#include <QString>
#include <QStringList>
#include <optional>

enum class TRunMode
{
    Window,
    File,
    Stdout,
    Clipboard,
    Strength,
    Help,
    Version
};

extern TResourceString sNoFileName;

// The most passwords one batch run makes (the window makes up to MaxWindowCount).
inline constexpr std::int32_t MaxBatchCount = 10'000'000;

struct TCommandLine
{
    TRunMode Mode = TRunMode::Window;
    // For File: the target; "-" stands for standard output.
    QString FileName;
    // Options of one batch run; never saved.
    std::optional<std::int32_t> Count;
    std::optional<std::int32_t> Length;
    std::optional<QString> Format;
    std::optional<std::int32_t> Words;
    std::optional<QString> WordList;
    std::optional<QString> Profile;
    std::optional<QString> Rules;
    std::optional<QString> Site;
    // What is wrong with a batch command line (the message is made when asked, so it comes out in
    // the language chosen after parsing); none for a window start, which ignores what it does not know.
    const TResourceString* Error = nullptr;
    QStringList ErrorArguments;

    bool IsBatch() const { return Mode != TRunMode::Window; }
    QString ErrorText() const;
};

// Reads the arguments (the program name first). --LANG with its value may stand anywhere and is
// left to the language choice.
TCommandLine ParseCommandLine(const QStringList& Arguments);

// The options laid over parameters read from the settings. --length and --format choose the
// character generator, --words and --wordlist the word generator (with DefaultWordList when
// neither the options nor the parameters name a list).
void ApplyCommandLine(const TCommandLine& CommandLine, TGenerationParameters& Parameters,
                      const QString& DefaultWordList);

// --profile, then --rules or --site, laid over the saved generation: a profile from
// ProfilesFile, a site's rules from SiteRulesFile (each read only when its option is given).
// Throws EVornakError for an unknown profile or domain, or a file that cannot be read.
void ApplyProfileAndRules(const TCommandLine& CommandLine, TSavedGeneration& Generation, const QString& ProfilesFile,
                          const QString& SiteRulesFile);

// The command-line help of the window's Help menu, followed by every switch and option.
QString FullCommandLineHelp();
