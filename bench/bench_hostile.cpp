// SPDX-License-Identifier: GPL-3.0-or-later
// The list tools of the real main window on the largest list (1000 x 1000 characters): the
// uniqueness check and the three case conversions, each followed by a small F5, which shows
// whether the window still answers at once afterwards. bench/hostile.sh adds the peak memory.
#include "BenchGuiMain.h"
#include "storage/uSettings.h"
#include "ui/fMain.h"
#include "ui/uMessages.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <benchmark/benchmark.h>

namespace {

template <typename T> T* Component(const TFormMain& Form, const char* Name)
{
    return Form.findChild<T*>(QLatin1String(Name));
}

void BM_WindowListTool(benchmark::State& State, const char* ActionName)
{
    Settings.Reset();
    Settings.NumberOfPasswords = 1000;
    Settings.PasswordLength = 1000;
    const auto Form = std::make_unique<TFormMain>();
    const auto Previous = SetMessageSink([](TMessageKind, const QString&) {});
    auto* Memo = Component<QPlainTextEdit>(*Form, "Memo_Passwords");
    auto* Action = Component<QAction>(*Form, ActionName);
    Form->GeneratePasswords(Memo);
    for (auto _ : State)
        Action->trigger();

    // A batch of 5 x 10 right after the tool on the full list.
    Component<QSpinBox>(*Form, "SpinEdit_NumberOfPasswords")->setValue(5);
    Component<QSpinBox>(*Form, "SpinEdit_PasswordLength")->setValue(10);
    QElapsedTimer Timer;
    Timer.start();
    Component<QAction>(*Form, "ActionGenerate")->trigger();
    QCoreApplication::processEvents();
    State.counters["next_F5_ms"] = double(Timer.nsecsElapsed()) / 1e6;
    SetMessageSink(Previous);
}
BENCHMARK_CAPTURE(BM_WindowListTool, CheckUniqueness, "ActionCheckUniqueness")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowListTool, UpperCase, "ActionUpperCase")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowListTool, LowerCase, "ActionLowerCase")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowListTool, RandomCase, "ActionRandomCase")->Unit(benchmark::kMillisecond);

} // namespace

int main(int Argc, char** Argv)
{
    return RunGuiBenchmarks(Argc, Argv);
}
