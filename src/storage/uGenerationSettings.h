// SPDX-License-Identifier: GPL-3.0-or-later
// The generation parameters kept in Settings: read exactly as the main window's controls would
// hold them after loading the settings, so a batch run generates what the window would.
#pragma once

#include "generator/uGenerationParameters.h"

struct TGenerationKeys;

// The controls' rules: counts held to their spin edits' 1..1000, a generator type other than 1 and
// 2 as the Characters page (the page the window starts on), an unknown word case as none, texts cut
// to a one-line edit's 32767 characters.
TGenerationParameters GenerationParametersOf(const TGenerationKeys& Keys);
// The other way: the parameters in the keys' fields (the password rules have no key there).
void StoreGenerationParameters(const TGenerationParameters& Parameters, TGenerationKeys& Keys);
