// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: which run it asks for (the window, or a batch switch), the options that change
// one batch run (described in base/uCommandLineOptions), and the rules and profile they lay over
// the saved settings.
#pragma once

#include "base/uCommandLineOptions.h"
#include "base/uError.h"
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
    Check,
    Help,
    Version
};

extern TResourceString sNoFileName;

// A command line that names what is not there: an unknown profile, site or word list, or rules
// that do not parse. The run ends with the status of a bad command line.
class EBadCommandLine : public EVornakError
{
public:
    using EVornakError::EVornakError;
};

struct TCommandLine : TRunOptions
{
    TRunMode Mode = TRunMode::Window;
    // For File: the target; "-" stands for standard output.
    QString FileName;
    // What is wrong with the command line (the message is made when asked, so it comes out in the
    // language chosen after parsing).
    const TResourceString* Error = nullptr;
    QStringList ErrorArguments;

    bool IsBatch() const { return Mode != TRunMode::Window; }
    QString ErrorText() const;
};

// Reads the arguments (the program name first). --LANG with its value may stand anywhere and is
// left to the language choice; Qt's own options are left to Qt when the window starts.
TCommandLine ParseCommandLine(const QStringList& Arguments);

// The options laid over parameters read from the settings. An option of the character generator
// chooses it, one of the word generator the word generator (with DefaultWordList when neither the
// options nor the parameters name a list).
void ApplyCommandLine(const TCommandLine& CommandLine, TGenerationParameters& Parameters,
                      const QString& DefaultWordList);

// --profile, then --rules or --site, laid over the saved generation: a profile from
// ProfilesFile, a site's rules from SiteRulesFile (read for --site, or for a site that the saved
// generation or the profile names, which then gives its rules as the window shows them).
// Throws EBadCommandLine for an unknown profile or domain, EVornakError for a file that cannot be read.
void ApplyProfileAndRules(const TCommandLine& CommandLine, TSavedGeneration& Generation, const QString& ProfilesFile,
                          const QString& SiteRulesFile);
