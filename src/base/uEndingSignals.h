// SPDX-License-Identifier: GPL-3.0-or-later
// What must still be undone when SIGINT, SIGTERM or SIGHUP end the process: a temporary file's
// name removed, the terminal's echo turned back on.
#pragma once

// Runs Action in the handler of SIGINT, SIGTERM and SIGHUP before the signal ends the process as
// it would have without it; Action may therefore make only async-signal-safe calls. The same
// Action is registered once however often it is asked. A signal that is ignored or has a handler
// of the program's own is left alone. Does nothing where there are no such signals.
using TEndingAction = void (*)();
void RunOnEndingSignal(TEndingAction Action);
