// SPDX-License-Identifier: GPL-3.0-or-later
// The generation pipeline on the real main window: F5 from the key press to the filled and
// repainted text area, GeneratePasswords on a hidden window as a batch run uses it, and a long
// run in the background with the longest the window waited meanwhile.
// Runs on the platform of the environment (offscreen when there is no display).
#include "BenchGuiMain.h"
#include "storage/uSettings.h"
#include "ui/fMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

template <typename T> T* Component(const TFormMain& Form, const char* Name)
{
    return Form.findChild<T*>(QLatin1String(Name));
}

std::unique_ptr<TFormMain> NewForm(int Count, int Length)
{
    Settings.Reset();
    Settings.NumberOfPasswords = Count;
    Settings.PasswordLength = Length;
    return std::make_unique<TFormMain>();
}

void BM_F5_ShownWindow(benchmark::State& State)
{
    const auto Form = NewForm(int(State.range(0)), int(State.range(1)));
    Form->show();
    Form->activateWindow();
    // The shortcut reaches only the active window.
    if (!QTest::qWaitForWindowActive(Form.get())) {
        State.SkipWithError("window not active");
        return;
    }
    auto* Memo = Component<QPlainTextEdit>(*Form, "Memo_Passwords");
    for (auto _ : State) {
        QTest::keyClick(Form.get(), Qt::Key_F5);
        // The list is on the screen once the pending paint events have run.
        Memo->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    if (Form->PasswordLines().size() != State.range(0))
        State.SkipWithError("the list was not filled");
}
BENCHMARK(BM_F5_ShownWindow)->Args({1000, 1000})->Args({5, 10})->Unit(benchmark::kMillisecond);

void BM_GeneratePasswords_HiddenWindow(benchmark::State& State)
{
    const auto Form = NewForm(int(State.range(0)), int(State.range(1)));
    auto* Memo = Component<QPlainTextEdit>(*Form, "Memo_Passwords");
    for (auto _ : State)
        Form->GeneratePasswords(Memo);
}
BENCHMARK(BM_GeneratePasswords_HiddenWindow)->Args({1000, 1000})->Args({5, 10})->Unit(benchmark::kMillisecond);

// The word page reads its list for every batch: 1000 passwords of five words from the EFF list.
void BM_GeneratePasswords_Words(benchmark::State& State)
{
    const auto Form = NewForm(1000, 10);
    Form->SetGeneratorType(gtWords);
    Component<QComboBox>(*Form, "ComboBox_WordListName")
        ->setEditText(QStringLiteral(VORNAK_PROGRAM_DIR "/Words/English.wordlist"));
    auto* Memo = Component<QPlainTextEdit>(*Form, "Memo_Passwords");
    for (auto _ : State)
        Form->GeneratePasswords(Memo);
}
BENCHMARK(BM_GeneratePasswords_Words)->Unit(benchmark::kMillisecond);

// 1000 passwords of digits without three alike in a row, of the length given, on a shown window:
// the time from Generate to the filled list, and as longest_stall_ms the longest the window's
// event loop could not turn meanwhile (the Generate call itself, or a gap between two ticks of a
// 1 ms timer), which is what a user feels as a freeze.
void BM_LongRuleRun_Window(benchmark::State& State)
{
    const auto Form = NewForm(1000, 10);
    Component<QLineEdit>(*Form, "Edit_PasswordRules")
        ->setText(QStringLiteral("allowed: digit; max-consecutive: 2; minlength: %1").arg(State.range(0)));
    Form->show();
    auto* Generate = Component<QAction>(*Form, "ActionGenerate");
    QElapsedTimer Clock;
    Clock.start();
    qint64 LastTick = 0;
    qint64 LongestNs = 0;
    QTimer Ticks;
    Ticks.setInterval(1);
    QObject::connect(&Ticks, &QTimer::timeout, [&] {
        LongestNs = std::max(LongestNs, Clock.nsecsElapsed() - LastTick);
        LastTick = Clock.nsecsElapsed();
    });
    for (auto _ : State) {
        const qint64 Begin = Clock.nsecsElapsed();
        Generate->trigger();
        LongestNs = std::max(LongestNs, Clock.nsecsElapsed() - Begin);
        LastTick = Clock.nsecsElapsed();
        Ticks.start();
        while (!Generate->isEnabled())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        Ticks.stop();
    }
    State.counters["longest_stall_ms"] = double(LongestNs) / 1e6;
    if (Form->PasswordLines().size() != 1000)
        State.SkipWithError("the list was not filled");
}
BENCHMARK(BM_LongRuleRun_Window)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One key typed into the rule field of a shown window, with all it sets off before the next key:
// the site lookup, the field's tip, the rule check for the error row, the greyed controls and the
// strength figure of the edited rule. A key and its Backspace per round, so the rule stays the same.
void BM_RuleFieldKeystroke(benchmark::State& State)
{
    const auto Form = NewForm(5, 16);
    Form->show();
    auto* Field = Component<QLineEdit>(*Form, "Edit_PasswordRules");
    Field->setText(QStringLiteral("minlength: 12; maxlength: 24; max-consecutive: 2; required: lower; "
                                  "required: upper; required: digit; allowed: [-@#*()+={}/?~;,._];"));
    QCoreApplication::processEvents();
    for (auto _ : State) {
        QTest::keyClick(Field, Qt::Key_Space);
        QCoreApplication::processEvents();
        QTest::keyClick(Field, Qt::Key_Backspace);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_RuleFieldKeystroke)->Unit(benchmark::kMicrosecond);

// Creating the window as the start-up does (a batch run's fixed cost).
void BM_CreateMainWindow(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(NewForm(5, 10));
}
BENCHMARK(BM_CreateMainWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int Argc, char** Argv)
{
    return RunGuiBenchmarks(Argc, Argv);
}
