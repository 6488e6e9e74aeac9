// SPDX-License-Identifier: GPL-3.0-or-later
// The generation parameters kept in Settings: read exactly as the main window's controls would
// hold them after loading the settings, so a batch run generates what the window would.
#pragma once

#include "generator/uGenerationParameters.h"

struct TSavedGeneration;
class TSiteRules;

// The controls' rules, as each field's description gives them (UsableValue): counts held to their
// spin edits' 1..1000, a generator type other than gtCharacters and gtWords as the Characters page
// (the page the window starts on), an unknown word case as none, texts cut to a one-line edit's
// 32767 characters.
TGenerationParameters GenerationParametersOf(const TSavedGeneration& Saved);
// The other way: the parameters as they are saved.
TSavedGeneration SavedGenerationOf(const TGenerationParameters& Parameters);

// The generation that Settings and Options hold, and the same stored into them.
TSavedGeneration SavedGeneration();
void StoreSavedGeneration(const TSavedGeneration& Saved);

// A saved site stands for the rules the database lists for it now, so a site that changed its
// rules since is followed; a site it no longer lists is dropped and the saved rule text stays.
// The window and a batch run both call it, so both use the same rules.
void ApplySavedSite(TSavedGeneration& Saved, const TSiteRules& Sites);
