// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's side of a generation run that goes on in the background: how far it got, and
// Cancel as a button and as Esc anywhere in the window. Shown only while such a run goes.
#pragma once

#include <QWidget>

class QAction;
class QProgressBar;
class TGenerationRun;

class TGenerationProgress : public QWidget
{
    Q_OBJECT

public:
    // Cancel is an action of Window, so that Esc reaches it from every control.
    TGenerationProgress(TGenerationRun* Run, QWidget* Window);

    // Shows the progress of a run that has begun, from nothing made, or hides it once it ended.
    void SetRunning(bool Running);

private:
    TGenerationRun* FRun;
    QProgressBar* FBar;
    QAction* FCancel;
};
