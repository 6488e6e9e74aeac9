// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uFieldControls.h"

#include "ui/uRuleField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

namespace {
// Looks at direct children only, so a rules field nested deeper in a container is not taken for
// the container's own. Null means the control is of another kind.
TRuleField* RuleFieldOf(const QWidget* Control)
{
    return Control->findChild<TRuleField*>(QString(), Qt::FindDirectChildrenOnly);
}

// The field that goes with Field (a site with its rules), if any.
const TGenerationField* CompanionOf(const TGenerationField& Field)
{
    // GoesWith may be null, so it is tested before it is compared; the keys are compared as text,
    // not as addresses. The first match wins.
    for (const TGenerationField& Other : GenerationFields())
        if (Other.GoesWith && QStringView(Other.GoesWith) == QStringView(Field.Key))
            return &Other;
    return nullptr;
}

// An editable combo box's item may show its value by another name (a word list in its own
// language): the text of an item stands for the item's data, any other text for itself.
QString ChoiceText(const QComboBox* Choice)
{
    // Typed text that matches no item gives index -1, whose data is invalid, so the text itself is
    // returned. An item without data also yields its own text.
    const QVariant Data = Choice->itemData(Choice->findText(Choice->currentText()));
    return Data.isValid() ? Data.toString() : Choice->currentText();
}

void ShowChoiceText(QComboBox* Choice, const QString& Text)
{
    // The reverse of ChoiceText: a value that is some item's data selects that item, so its shown
    // name appears instead of the raw value.
    if (const int Index = Choice->findData(Text); Index >= 0)
        Choice->setCurrentIndex(Index);
    else
        Choice->setEditText(Text);
}

TFieldValue ControlValue(const TGenerationField& Field, const QWidget* Control)
{
    // Page 0 stands for the minimum: with Minimum 1, page index 2 reads as 3. ShowValue subtracts
    // the same offset.
    if (const auto* Pages = qobject_cast<const QTabWidget*>(Control))
        return Field.Minimum + Pages->currentIndex();
    if (const auto* Spin = qobject_cast<const QSpinBox*>(Control))
        return Spin->value();
    if (const auto* Box = qobject_cast<const QCheckBox*>(Control))
        return Box->isChecked();
    // Asked before the plain edit, which would return its raw text if the widget holding the rules
    // field is itself a line edit. Two fields can name this one control; GoesWith decides which
    // half is read.
    if (const TRuleField* Rules = RuleFieldOf(Control))
        return Field.GoesWith ? Rules->Site() : Rules->Rules();
    if (const auto* Edit = qobject_cast<const QLineEdit*>(Control))
        return Edit->text();
    // The last kind left: a control that gets this far must be a combo box, as the cast is used
    // unchecked.
    const auto* Choice = qobject_cast<const QComboBox*>(Control);
    if (Choice->isEditable())
        return ChoiceText(Choice);
    // With no item selected, which is how ShowValue leaves a number out of range, the field reads
    // as its Fallback.
    return Choice->currentIndex() < 0 ? Field.Fallback : Choice->currentData().toInt();
}

void ShowValue(const TGenerationField& Field, QWidget* Control, const TSavedGeneration& Saved)
{
    const TFieldValue Value = SavedValue(Field, Saved);
    // The control keeps whatever it showed before.
    if (!InRange(Field, Value) && Field.OutOfRange == TOutOfRange::ShownUnchanged)
        return;
    if (auto* Pages = qobject_cast<QTabWidget*>(Control)) {
        Pages->setCurrentIndex(std::get<std::int32_t>(Value) - Field.Minimum);
    } else if (auto* Spin = qobject_cast<QSpinBox*>(Control)) {
        // A spin box clamps to its own range, so SetFieldRanges has to run before values are
        // shown.
        Spin->setValue(std::get<std::int32_t>(Value));
    } else if (auto* Box = qobject_cast<QCheckBox*>(Control)) {
        Box->setChecked(std::get<bool>(Value));
    } else if (TRuleField* Rules = RuleFieldOf(Control)) {
        // The field that goes with another is shown with it.
        if (!Field.GoesWith) {
            // Site and rules go in with one call, made for the field that holds the rules; without
            // a companion the site is empty.
            const TGenerationField* Companion = CompanionOf(Field);
            Rules->Show(Companion ? std::get<QString>(SavedValue(*Companion, Saved)) : QString(),
                        std::get<QString>(Value));
        }
    } else if (auto* Edit = qobject_cast<QLineEdit*>(Control)) {
        Edit->setText(std::get<QString>(Value));
    } else if (auto* Choice = qobject_cast<QComboBox*>(Control); Choice->isEditable()) {
        ShowChoiceText(Choice, std::get<QString>(Value));
    } else {
        Choice->setCurrentIndex(InRange(Field, Value) ? Choice->findData(std::get<std::int32_t>(Value)) : -1);
    }
}

// These signals also fire when code changes a value, so showing saved values can call Changed too.
// The connection ends with Context. A rules field has no branch of its own: its change is noticed
// through the widget that holds it.
void ConnectChange(QWidget* Control, QObject* Context, const std::function<void()>& Changed)
{
    if (auto* Pages = qobject_cast<QTabWidget*>(Control))
        QObject::connect(Pages, &QTabWidget::currentChanged, Context, Changed);
    else if (auto* Spin = qobject_cast<QSpinBox*>(Control))
        QObject::connect(Spin, &QSpinBox::valueChanged, Context, Changed);
    else if (auto* Box = qobject_cast<QCheckBox*>(Control))
        QObject::connect(Box, &QCheckBox::toggled, Context, Changed);
    else if (auto* Edit = qobject_cast<QLineEdit*>(Control))
        QObject::connect(Edit, &QLineEdit::textChanged, Context, Changed);
    else if (auto* Choice = qobject_cast<QComboBox*>(Control); Choice->isEditable())
        QObject::connect(Choice, &QComboBox::editTextChanged, Context, Changed);
    else
        QObject::connect(Choice, &QComboBox::currentIndexChanged, Context, Changed);
}
} // namespace

QWidget* FieldControl(const QWidget* Window, const TGenerationField& Field)
{
    if (!Field.Control)
        return nullptr;
    QWidget* Control = Window->findChild<QWidget*>(QLatin1String(Field.Control));
    // Checked in debug builds only; in others a name that matches no widget returns null.
    Q_ASSERT_X(Control, "FieldControl", Field.Control);
    return Control;
}

// Field must have a control, since ControlValue does not accept null.
TFieldValue FieldControlValue(const QWidget* Window, const TGenerationField& Field)
{
    return ControlValue(Field, FieldControl(Window, Field));
}

void ShowFieldControl(QWidget* Window, const TGenerationField& Field, const TSavedGeneration& Saved)
{
    ShowValue(Field, FieldControl(Window, Field), Saved);
}

void ReadFieldControls(const QWidget* Window, TGenerationParameters& Parameters)
{
    for (const TGenerationField& Field : GenerationFields())
        if (Field.Control)
            SetParameterValue(Field, Parameters, FieldControlValue(Window, Field));
}

void ShowFieldControls(QWidget* Window, const TSavedGeneration& Saved)
{
    for (const TGenerationField& Field : GenerationFields())
        if (Field.Control)
            ShowFieldControl(Window, Field, Saved);
}

void SetFieldRanges(QWidget* Window)
{
    // The cast passes null through, so fields without a control are skipped like those with
    // another kind.
    for (const TGenerationField& Field : GenerationFields())
        if (auto* Spin = qobject_cast<QSpinBox*>(FieldControl(Window, Field)))
            Spin->setRange(Field.Minimum, Field.Maximum);
}

void ConnectStrengthChanges(const QWidget* Window, QObject* Context, const std::function<void()>& Changed)
{
    // The rules field shows two fields: its change is one.
    QList<QWidget*> Connected;
    for (const TGenerationField& Field : GenerationFields()) {
        QWidget* Control = FieldControl(Window, Field);
        // A control is remembered only once connected, so if the first of two fields sharing it
        // does not change the strength, the second still connects it.
        if (!Control || !Field.ChangesStrength || Connected.contains(Control))
            continue;
        ConnectChange(Control, Context, Changed);
        Connected.append(Control);
    }
}

QList<QWidget*> RuleOverriddenControls(const QWidget* Window)
{
    QList<QWidget*> Controls;
    // Adds one entry per field: a control shared by two overridden fields would be listed twice.
    for (const TGenerationField& Field : GenerationFields())
        if (QWidget* Control = FieldControl(Window, Field); Control && Field.OverriddenByRules)
            Controls.append(Control);
    return Controls;
}
