// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the window library on first use: beside the executable (the build tree, a portable copy)
// or in the private library folder of an install, found relative to <prefix>/bin.
#pragma once

#include "ui/uWindowEntry.h"

// The library's entry table; throws EVornakError saying why when the library cannot be loaded,
// exports no table, or its table is of another version than this executable's.
const TWindowEntries& WindowEntries();
