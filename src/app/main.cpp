// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder main routine until the main window lands.
#include "base/uConfig.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication App(argc, argv);
    QTextStream(stdout) << Config::ApplicationName << " is being built.\n";
    return 0;
}
