// SPDX-License-Identifier: GPL-3.0-or-later
// The contract between the executable and the window library, which the executable loads at run
// time (QLibrary) only when it needs a window or the clipboard. The library exports
// one function, VornakWindowEntries, that returns this table; every entry is typed here once, so a
// caller and the library cannot disagree on a signature and still compile. The executable and the
// library come from the same build, so C++ types may cross.
#pragma once

#include <QString>

class QCoreApplication;

// Raised whenever an entry is added, removed or changes its signature; the loader refuses a
// library whose table carries another number (a stale library beside a newer executable).
inline constexpr int WindowEntriesVersion = 2;

struct TWindowEntries
{
    // First, and an int, in every version: the loader reads it before anything else.
    int Version;

    // The window: the application object, the start-up steps, the main window and its message
    // loop. Returns the exit status (0 after a normal end; 1 when start-up failed, reported on
    // standard error and in a box).
    int (*RunWindow)(int* Argc, char** Argv);

    // The clipboard holder process (X11 and XWayland): reads the text from standard input, owns
    // the clipboard until another program takes it. Returns the exit status.
    int (*RunClipboardHolder)(int* Argc, char** Argv);

    // A GUI application object for a batch run that needs the clipboard in its own process
    // (Windows, macOS: the system keeps the text after the program ends); null when no display
    // can be reached.
    QCoreApplication* (*CreateGuiApplication)(int* Argc, char** Argv);
    // Puts Text on the clipboard of that application object, marked as a secret.
    void (*CopyToClipboard)(const QString* Text);
};

// The one exported symbol of the window library, looked up by this name.
inline constexpr const char* WindowEntriesSymbol = "VornakWindowEntries";
extern "C" {
using TGetWindowEntries = const TWindowEntries* (*)();
const TWindowEntries* VornakWindowEntries();
}
