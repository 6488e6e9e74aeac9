// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uEndingSignals.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <atomic>
#include <csignal>
#include <mutex>

namespace {
// Plain slots, because a signal handler may neither allocate nor lock.
constinit std::atomic<TEndingAction> Actions[8] = {};
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

void RunActionsAndEnd(int Signal)
{
    for (const std::atomic<TEndingAction>& Action : Actions)
        if (const TEndingAction Run = Action.load())
            Run();
    // The handler was reset on entry (SA_RESETHAND): raised again, the signal ends the process
    // once this handler returns.
    raise(Signal);
}

void InstallHandler()
{
    for (const int Signal : EndingSignals) {
        struct sigaction Current = {};
        if (sigaction(Signal, nullptr, &Current) != 0 || Current.sa_handler != SIG_DFL ||
            (Current.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction Running = {};
        Running.sa_handler = RunActionsAndEnd;
        Running.sa_flags = SA_RESETHAND;
        sigemptyset(&Running.sa_mask);
        sigaction(Signal, &Running, nullptr);
    }
}
} // namespace

void RunOnEndingSignal(TEndingAction Action)
{
    static std::once_flag Installed;
    std::call_once(Installed, InstallHandler);
    for (std::atomic<TEndingAction>& Slot : Actions) {
        TEndingAction Free = nullptr;
        if (Slot.load() == Action || Slot.compare_exchange_strong(Free, Action) || Free == Action)
            return;
    }
}
#else
void RunOnEndingSignal(TEndingAction) {}
#endif
