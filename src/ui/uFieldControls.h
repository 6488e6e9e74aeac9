// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the generation fields: the control of each field, found by the objectName
// its description gives (storage/uGenerationFields), read and shown by its kind: a page control
// (its pages in the order of the field's values, from its minimum), a spin edit, a check box, a
// one-line edit, a combo box (an editable one by its text, or by the data of the item that shows
// it; another by its items' data) and the password rules field (TRuleField), which shows a field
// and the one that goes with it.
#pragma once

#include "storage/uGenerationFields.h"

#include <QList>
#include <functional>

class QObject;
class QWidget;

// The control of Field in Window; null when the field has none.
QWidget* FieldControl(const QWidget* Window, const TGenerationField& Field);

// The value of Field as its control in Window holds it, and the same shown from Saved.
TFieldValue FieldControlValue(const QWidget* Window, const TGenerationField& Field);
void ShowFieldControl(QWidget* Window, const TGenerationField& Field, const TSavedGeneration& Saved);
// Every field that has a control, as the control holds it.
void ReadFieldControls(const QWidget* Window, TGenerationParameters& Parameters);
// Every field that has a control, shown from Saved in the order of the fields: a number outside
// its range as its description says (TOutOfRange), the rules field with its site.
void ShowFieldControls(QWidget* Window, const TSavedGeneration& Saved);
// The spin edits take their fields' ranges.
void SetFieldRanges(QWidget* Window);
// Changed is called, in Context, whenever a control of a field that changes the strength changes.
void ConnectStrengthChanges(const QWidget* Window, QObject* Context, const std::function<void()>& Changed);
// The controls of the fields that password rules decide while they apply.
QList<QWidget*> RuleOverriddenControls(const QWidget* Window);
