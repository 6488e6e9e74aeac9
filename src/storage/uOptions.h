// SPDX-License-Identifier: GPL-3.0-or-later
// Preferences without a place in Settings.ini, kept beside it in Options.ini (Settings.ini is
// rewritten from scratch with exactly its own keys, so they could not live there). One
// process-wide instance, Options.
#pragma once

#include "generator/uGenerationParameters.h"

#include <QString>

class TIniFile;

class TOptions
{
public:
    void Reset();
    // False when there is no such file (nothing changes). Raises EVornakError naming the file when
    // something is there that cannot be read (no permission, a folder, a pipe, a device), so that
    // the end of the run never replaces what it could not read.
    bool LoadFromFile(const QString& FileName);
    // Written atomically, the folder made for a new file; false on any failure (a file that cannot
    // be read is left as it is), never raises.
    bool SaveToFile(const QString& FileName) const;
    void LoadFromIni(const TIniFile& Ini);
    void SaveToIni(TIniFile& Ini) const;

    // [Clipboard] ClearAfterSeconds: how long copied passwords stay on the clipboard; 0 = always.
    int ClearClipboardAfterSeconds = DefaultClearClipboardAfterSeconds;
    static constexpr int DefaultClearClipboardAfterSeconds = 30;
    static constexpr int MaxClearClipboardAfterSeconds = 3600;
    // [Generator]: the generation fields kept here rather than in Settings.ini (TFieldHome::Options
    // of GenerationFields: PasswordRules, PasswordSite, ExcludedCharacters, ...), at their
    // defaults until loaded; its other fields are not read.
    TGenerationParameters Generation = DefaultGeneration();
    // [Files] SaveFolder: where the window's Save dialog opens, the folder of the last list the
    // user saved; blank for the user's Documents folder.
    QString SaveFolder;

private:
    static TGenerationParameters DefaultGeneration();
};

extern TOptions Options;

// StorageFolder + "Options.ini".
QString OptionsFileName();
