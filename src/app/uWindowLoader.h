// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the window library on first use: beside the executable (the build tree, a portable copy)
// or in the private library folder of an install, found relative to <prefix>/bin.
#pragma once

#include "ui/uWindowEntry.h"

#include <QFunctionPointer>

// The entry point of that name; throws EVornakError saying why when the library or the entry
// cannot be loaded.
QFunctionPointer WindowLibraryEntry(const char* Name);

template <typename TEntry>
TEntry WindowEntry(const char* Name)
{
    return reinterpret_cast<TEntry>(WindowLibraryEntry(Name));
}
