// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uDialogFrame.h"

#include <QDialog>

void UseFixedDialogFrame(QDialog* Dialog)
{
    // Without the customize hint the window manager decorates the frame as it likes, and most X11
    // ones add a maximise button; with it, exactly the listed buttons appear.
    Dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
}
