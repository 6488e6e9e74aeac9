// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the passwords a process holds out of core dumps, as password managers do.
#pragma once

// Turns core dumps off for this process, first thing in main: the soft core size limit 0 (the hard
// one stays, so programs the window starts may raise theirs again) and, on Linux, the process not
// dumpable, which also stops a core_pattern pipe, ptrace and /proc/PID/mem by the same user.
// Nothing on Windows.
void TurnOffCoreDumps();
