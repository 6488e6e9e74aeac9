// SPDX-License-Identifier: GPL-3.0-or-later
// Messages on standard error, one "Vornak: " line per message line, in the locale's encoding.
#pragma once

#include <QString>

void PrintToStandardError(const QString& Text);
