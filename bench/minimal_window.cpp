// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a shown Qt window, for bench/first_paint.sh: the application object and one main
// window of the program's size with a label in it, shown.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int Argc, char** Argv)
{
    QApplication App(Argc, Argv);
    QMainWindow Window;
    Window.setCentralWidget(new QLabel(QStringLiteral("Vornak")));
    Window.resize(600, 390);
    Window.show();
    return App.exec();
}
