// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of any Qt Widgets program, for bench/peers.sh: the application object and one main
// window that is built, never shown, and closed, on the platform a batch run of Vornak picks.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int Argc, char** Argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(Argc, Argv);
    QMainWindow Window;
    QTimer::singleShot(0, &Window, &QMainWindow::close);
    QTimer::singleShot(0, &App, &QCoreApplication::quit);
    return App.exec();
}
