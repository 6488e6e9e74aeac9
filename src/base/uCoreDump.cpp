// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uCoreDump.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

// Suppresses core dumps through two independent settings, ignoring failures of either.
void TurnOffCoreDumps()
{
#ifdef Q_OS_UNIX
    rlimit Limit = {};
    // Read first, so that setrlimit writes the hard limit back unchanged.
    if (getrlimit(RLIMIT_CORE, &Limit) == 0) {
        Limit.rlim_cur = 0;
        setrlimit(RLIMIT_CORE, &Limit);
    }
#endif
#ifdef Q_OS_LINUX
    prctl(PR_SET_DUMPABLE, 0);
#endif
}
