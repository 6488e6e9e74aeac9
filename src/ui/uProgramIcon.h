// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon (our own SVG, compiled into the program), for the window icon and the
// About header.
#pragma once

#include <QIcon>

QIcon ProgramIcon();
