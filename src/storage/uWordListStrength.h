// SPDX-License-Identifier: GPL-3.0-or-later
// The strength of word passwords kept from run to run: working it out compares every word of the
// list with the others, which for a big list costs far more than loading it and drawing thousands
// of passwords, while the list rarely changes between runs.
#pragma once

#include "generator/uGenerationParameters.h"

#include <QString>

// What GeneratorStrength(Generator) gives. For a word generator the figure is looked up in the
// file FileName by the words of the list and the generator's settings, and worked out when it is
// not found (and then added there when AddWhenMissing is set). The file is only a store of
// figures: when it cannot be read or written the figure is worked out as without it.
TPasswordStrength KeptGeneratorStrength(const TPwdGen& Generator, const QString& FileName, bool AddWhenMissing);
// StorageFolder + "WordListStrength.cache"; empty before the storage folder is known.
QString WordListStrengthFileName();
