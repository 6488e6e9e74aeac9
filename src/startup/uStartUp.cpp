// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/uStartUp.h"

#include "base/uConfig.h"
#include "generator/uWordLists.h"
#include "i18n/uLanguages.h"
#include "i18n/uTranslationKit.h"
#include "storage/uOptions.h"
#include "storage/uSettings.h"
#include "storage/uStorage.h"

#include <QLatin1String>

void LoadProgramState()
{
    InitializeStorage(QLatin1String(Config::StorageFileTitle), QLatin1String(Config::VendorName),
                      QLatin1String(Config::ApplicationName));
    // Defaults first, the files on top of them.
    Settings.Reset();
    Settings.LoadFromFile(SettingsFileName());
    Options.Reset();
    Options.LoadFromFile(OptionsFileName());
    // Before the first window: every window translates its texts while it is built.
    Languages.Initialize(DataFolder() + QLatin1String("Languages"), Settings.LanguageCode, Settings.BiDiCode);
    SetWordListFolder(DataFolder() + QLatin1String("Words"));
}

void SaveProgramState()
{
    Settings.SaveToFile(SettingsFileName());
    Options.SaveToFile(OptionsFileName());
}

void ReleaseProgramState()
{
    SetWordListFolder(QString());
    RemoveTranslators();
}
