// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uGenerationProgress.h"

#include "base/uResourceStrings.h"
#include "ui/uGenerationRun.h"

#include <QAction>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QToolButton>

#include <algorithm>

namespace {
// Shown by the main window, hence their identifiers.
TResourceString sCancelGeneration("fmain.scancelgeneration", "Cancel");
TResourceString sGenerationProgressName("fmain.sgenerationprogressname", "Passwords made");
} // namespace

// FCancel is a child of Window, while the bar, button and layout belong to this panel. Run is only
// pointed to, so it must outlive the calls of SetRunning.
TGenerationProgress::TGenerationProgress(TGenerationRun* Run, QWidget* Window)
    : QWidget(Window), FRun(Run), FBar(new QProgressBar(this)), FCancel(new QAction(sCancelGeneration.Text(), Window))
{
    setObjectName(QStringLiteral("Panel_GenerationProgress"));
    FBar->setObjectName(QStringLiteral("ProgressBar_Generation"));
    FBar->setAccessibleName(sGenerationProgressName.Text());
    FCancel->setObjectName(QStringLiteral("ActionCancelGeneration"));
    FCancel->setShortcut(Qt::Key_Escape);
    // Off until a run begins, so Esc does not trigger it while there is nothing to cancel.
    FCancel->setEnabled(false);
    Window->addAction(FCancel);
    auto* Button = new QToolButton(this);
    Button->setObjectName(QStringLiteral("Button_CancelGeneration"));
    Button->setDefaultAction(FCancel);
    setFocusProxy(Button);

    auto* Layout = new QHBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(FBar);
    Layout->addWidget(Button);
    hide();

    // This only asks the run to stop; the panel stays visible until SetRunning(false).
    connect(FCancel, &QAction::triggered, Run, &TGenerationRun::Cancel);
    // Passwords number at most the window's maximum, well within the bar's int.
    connect(Run, &TGenerationRun::Progressed, FBar, [this](qint64 Done) { FBar->setValue(int(Done)); });
}

// Call it with true only after Start, which sets the Total and Done read here.
void TGenerationProgress::SetRunning(bool Running)
{
    if (Running) {
        // A range of 0 to 0 would turn the bar into a busy indicator, so a Total of 0 gives 0 to
        // 1.
        FBar->setRange(0, int(std::max<qint64>(FRun->Total(), 1)));
        // The first Progressed comes a timer interval later; until then the bar could still show
        // the previous run's value.
        FBar->setValue(int(FRun->Done()));
    }
    // The action belongs to the window, so hiding the panel alone would leave Esc active.
    FCancel->setEnabled(Running);
    setVisible(Running);
}
