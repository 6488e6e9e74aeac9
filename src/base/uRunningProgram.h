// SPDX-License-Identifier: GPL-3.0-or-later
// The running executable's file, known also before (or without) the application object that
// QCoreApplication::applicationFilePath needs.
#pragma once

#include <QString>

// The full path of the running executable, or empty where the system does not say.
QString RunningProgramFile();
