// SPDX-License-Identifier: GPL-3.0-or-later
// The main routine of the benchmarks that need an application object: widgets on the offscreen
// platform unless a display was asked for.
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

inline int RunGuiBenchmarks(int Argc, char** Argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(Argc, Argv);
    benchmark::Initialize(&Argc, Argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
