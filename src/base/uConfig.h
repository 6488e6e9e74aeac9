// SPDX-License-Identifier: GPL-3.0-or-later
// The product's names and constants and the command-line help text. The storage location and
// SettingsFileName live in storage/uStorage, ProcessCommandLine in app/uBatch, the version text
// in base/uVersionInfo: the unit is split by topic.
#pragma once

#include "base/uResourceStrings.h"

#include <QString>
#include <cstdint>

namespace Config {
inline constexpr const char* VendorName = "Orvane";
inline constexpr const char* ApplicationName = "Vornak";
// The name a user types to start the program.
inline constexpr const char* ExecutableName = "vornak";
inline constexpr const char* SettingsFileTitle = "Settings.ini";
inline constexpr const char* StorageFileTitle = "Storage.ini";
} // namespace Config

// The limit of every count of the window: passwords, characters and words per run.
inline constexpr std::int32_t MaxWindowCount = 1000;
// The most passwords one batch run makes.
inline constexpr std::int32_t MaxBatchCount = 10'000'000;

extern TResourceString sCommandLineParameters;
extern TResourceString sCommandLineHelp_GenerateToFile;
extern TResourceString sCommandLineHelp_GenerateToClipboard;

// The switch prefix: the option character "-" written twice.
QString OptionPrefix();
// Heading, empty line, the --file line and the --clipboard line, joined by CR LF.
QString CommandLineHelp();
