// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded (LD_PRELOAD) into a process under test, it stops the process (SIGSTOP) as it ends
// normally, after main and the other exit handlers, while its memory is still there: a test can
// then read what the process left in it. Only with VORNAK_STOP_AT_EXIT set.
#include <csignal>
#include <cstdlib>

namespace {
// The preloaded library is loaded first, so its destructor runs last.
__attribute__((destructor)) void StopAtExit()
{
    if (std::getenv("VORNAK_STOP_AT_EXIT"))
        raise(SIGSTOP);
}
} // namespace
