// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of any Qt program without a window, for bench/peers.sh: the application object,
// one line on standard output, and the end.
#include <QCoreApplication>

#include <cstdio>

int main(int Argc, char** Argv)
{
    QCoreApplication App(Argc, Argv);
    std::puts("x");
    return 0;
}
