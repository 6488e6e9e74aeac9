// SPDX-License-Identifier: GPL-3.0-or-later
// A window library left from another version of the program: its entry table carries another
// version number and no entry at all, so only the loader's check stands between it and a call.
#include "ui/uWindowEntry.h"

const TWindowEntries* VornakWindowEntries()
{
    static constexpr TWindowEntries Entries{.Version = WindowEntriesVersion + 1,
                                            .RunWindow = nullptr,
                                            .RunClipboardHolder = nullptr,
                                            .CreateGuiApplication = nullptr,
                                            .CopyToClipboard = nullptr};
    return &Entries;
}
