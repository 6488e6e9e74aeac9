// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up steps that a batch run and the window take alike, in their fixed order: the storage
// folder, Settings.ini, Options.ini, the language and the word list folder; the save at the end of
// a successful run; the release of what the steps set up.
#pragma once

// Reads the settings and chooses the language; may throw EVornakError. Needs the application
// object: the language choice reads the command line and installs Qt's own texts.
void LoadProgramState();
// Writes what changed, once, at the end; a failed save is silent.
void SaveProgramState();
// Releases what LoadProgramState set up, while the application object still exists (the
// translator of Qt's texts goes with it).
void ReleaseProgramState();
