// SPDX-License-Identifier: GPL-3.0-or-later
// The entry points of the window library, which the executable loads at run time (QLibrary) only
// when it needs a window, an error box or the clipboard. Looked up by these names; the executable
// and the library come from the same build, so C++ types may cross.
#pragma once

#include <QString>

class QCoreApplication;

// The start-up steps that the executable shares between its batch runs and the window: read the
// settings and choose the language (may throw EVornakError), save the settings, release what the
// steps set up (while the application object still exists).
struct TStartUpSteps
{
    void (*LoadState)();
    void (*SaveState)();
    void (*ReleaseState)();
};

extern "C" {
// The window: the application object, the steps, the main window and its message loop. Returns the
// exit status (0 after a normal end; 1 when start-up failed, reported on standard error and in a box).
using TRunWindow = int (*)(int* Argc, char** Argv, const TStartUpSteps* Steps);
int VornakRunWindow(int* Argc, char** Argv, const TStartUpSteps* Steps);

// The clipboard holder process (X11 and XWayland): reads the text from standard input, owns the
// clipboard until another program takes it. Returns the exit status.
using TRunClipboardHolder = int (*)(int* Argc, char** Argv);
int VornakRunClipboardHolder(int* Argc, char** Argv);

// A GUI application object for a batch run that needs the clipboard in its own process (Windows,
// macOS: the system keeps the text after the program ends); null when no display can be reached.
using TCreateGuiApplication = QCoreApplication* (*)(int* Argc, char** Argv);
QCoreApplication* VornakCreateGuiApplication(int* Argc, char** Argv);
// Puts Text on the clipboard of that application object, marked as a secret.
using TCopyToClipboard = void (*)(const QString* Text);
void VornakCopyToClipboard(const QString* Text);
}
