// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fSettings.h"

#include "storage/uOptions.h"
#include "storage/uSettings.h"
#include "ui/uAccessibleNames.h"
#include "ui/uDialogFrame.h"
#include "ui/uRightToLeft.h"
#include "ui/uWindowTranslator.h"

#include "ui_fSettings.h"

#include <QStyle>

TFormSettings::TFormSettings(QWidget* Parent) : QDialog(Parent), FUi(std::make_unique<Ui::TFormSettings>())
{
    FUi->setupUi(this);
    UseFixedDialogFrame(this);
    TranslateWindow(this);
    NameControlsForScreenReaders(this);
    FUi->BB_Save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    KeepIconBesideText(FUi->BB_Save);
    // Escape and the window's close button reject as Cancel does; Enter presses
    // the default Save.
    connect(FUi->BB_Save, &QPushButton::clicked, this, &TFormSettings::BB_SaveClick);
    connect(FUi->BB_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFormSettings::~TFormSettings() = default;

void TFormSettings::showEvent(QShowEvent* Event)
{
    FormShow();
    QDialog::showEvent(Event);
}

void TFormSettings::FormShow()
{
    FUi->CheckBox_RememberLocationMainWindow->setChecked(Settings.MainLocation.Remember);
    FUi->SpinEdit_ClearClipboard->setMaximum(TOptions::MaxClearClipboardAfterSeconds);
    FUi->SpinEdit_ClearClipboard->setValue(Options.ClearClipboardAfterSeconds);
}

void TFormSettings::BB_SaveClick()
{
    // Only the values change now; the files receive them when the run ends.
    Settings.MainLocation.Remember = FUi->CheckBox_RememberLocationMainWindow->isChecked();
    Options.ClearClipboardAfterSeconds = FUi->SpinEdit_ClearClipboard->value();
    accept();
}
