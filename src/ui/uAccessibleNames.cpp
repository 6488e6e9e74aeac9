// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uAccessibleNames.h"

#include "base/uResourceStrings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

namespace {
TResourceString sClearField("uaccessiblenames.sclearfield", "Clear");

void SetNameIfNone(QWidget* Control, const QString& Name)
{
    if (Control->accessibleName().isEmpty())
        Control->setAccessibleName(Name);
}

// An editable combo box shows its text in a line edit of its own and its items in a list of its
// own, a tab widget its tabs in a tab bar of its own, and a line edit its clear button as a
// button of its own: a screen reader reaches each as a control of its own.
void NameInnerPart(QWidget* Control)
{
    if (auto* Box = qobject_cast<QComboBox*>(Control)) {
        if (Box->lineEdit())
            SetNameIfNone(Box->lineEdit(), Control->accessibleName());
        SetNameIfNone(Box->view(), Control->accessibleName());
    }
    if (auto* Pages = qobject_cast<QTabWidget*>(Control))
        SetNameIfNone(Pages->tabBar(), Control->accessibleName());
    if (auto* Edit = qobject_cast<QLineEdit*>(Control))
        for (QToolButton* Button : Edit->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            SetNameIfNone(Button, sClearField.Text());
}

void NameByLabel(QLabel* Label)
{
    QWidget* Control = Label->buddy();
    if (!Control)
        return;
    if (auto* Button = qobject_cast<QAbstractButton*>(Control);
        Button && !Button->text().trimmed().isEmpty() && Button->accessibleDescription().isEmpty())
        Button->setAccessibleDescription(Button->text().trimmed());
    SetNameIfNone(Control, NameFromLabel(Label->text()));
}

void NameByToolTip(QWidget* Control)
{
    const auto* Button = qobject_cast<const QAbstractButton*>(Control);
    if (Control->focusPolicy() == Qt::NoFocus || (Button && !Button->text().isEmpty()) || Control->toolTip().isEmpty())
        return;
    SetNameIfNone(Control, Control->toolTip());
}
} // namespace

QString NameFromLabel(const QString& LabelText)
{
    QString Name;
    for (qsizetype I = 0; I < LabelText.size(); ++I) {
        // "&&" stands for one ampersand, a single "&" marks the mnemonic.
        if (LabelText[I] == u'&' && ++I == LabelText.size())
            break;
        Name += LabelText[I];
    }
    Name = Name.trimmed();
    if (Name.endsWith(u':'))
        Name.chop(1);
    return Name.trimmed();
}

void NameControlsForScreenReaders(QWidget* Window)
{
    for (QLabel* Label : Window->findChildren<QLabel*>())
        NameByLabel(Label);
    const QList<QWidget*> Controls = Window->findChildren<QWidget*>();
    for (QWidget* Control : Controls)
        NameByToolTip(Control);
    for (QWidget* Control : Controls)
        NameInnerPart(Control);
}
