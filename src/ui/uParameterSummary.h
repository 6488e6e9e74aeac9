// SPDX-License-Identifier: GPL-3.0-or-later
// One line that says what a set of generation parameters makes, in the current language: what the
// profile dialog shows before a profile is saved.
#pragma once

#include "generator/uGenerationParameters.h"

#include <QString>

QString ParameterSummary(const TGenerationParameters& Parameters);
