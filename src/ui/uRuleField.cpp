// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uRuleField.h"

#include "base/uError.h"
#include "base/uResourceStrings.h"
#include "base/uTextUtils.h"
#include "generator/uSiteRules.h"

#include <QCompleter>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringListModel>

namespace {
TResourceString sOverriddenByRules("urulefield.soverriddenbyrules",
                                   "The password rules decide this while they are set.");
TResourceString sRuleFieldPlaceholder("urulefield.srulefieldplaceholder", "Rules or a website");

// The tip a control had before the rules covered it.
const char* const DesignedToolTip = "vornakDesignedToolTip";
} // namespace

TRuleField::TRuleField(QLineEdit* Edit, const QString& SiteRulesFile, QList<QWidget*> Overridden)
    : QObject(Edit), FEdit(Edit), FSites(std::make_unique<TSiteRules>())
{
    for (QWidget* Widget : Overridden)
        FOverridden.append(Widget);
    // Without the list the field still takes typed rules.
    try {
        if (QFileInfo::exists(SiteRulesFile))
            FSites->LoadFromFile(SiteRulesFile);
    } catch (const EVornakError&) {
    }
    auto* Completer = new QCompleter(new QStringListModel(FSites->Domains(), this), this);
    Completer->setCaseSensitivity(Qt::CaseInsensitive);
    Completer->setFilterMode(Qt::MatchContains);
    Edit->setCompleter(Completer);
    Edit->setPlaceholderText(sRuleFieldPlaceholder.Text());
    // Queued: the line edit first puts the picked domain itself into the field.
    connect(
        Completer, qOverload<const QString&>(&QCompleter::activated), this,
        [this](const QString& Domain) { TakeSiteRules(Domain); }, Qt::QueuedConnection);
    // A domain typed out and confirmed counts as picked; rules themselves hold a ":".
    connect(Edit, &QLineEdit::returnPressed, this, [this] { TakeSiteRules(FEdit->text()); });
    connect(Edit, &QLineEdit::textChanged, this, [this] { ShowOverrides(); });
    ShowOverrides();
}

TRuleField::~TRuleField() = default;

bool TRuleField::TakeSiteRules(const QString& Text)
{
    if (Text.contains(u':'))
        return false;
    const std::optional<TSiteRule> Site = FSites->Find(Text);
    if (!Site)
        return false;
    FEdit->setText(Site->Rules);
    return true;
}

void TRuleField::ShowOverrides()
{
    const bool Active = !TrimBlanks(FEdit->text()).isEmpty();
    for (QWidget* Widget : std::as_const(FOverridden)) {
        if (!Widget)
            continue;
        if (!Widget->property(DesignedToolTip).isValid())
            Widget->setProperty(DesignedToolTip, Widget->toolTip());
        Widget->setEnabled(!Active);
        Widget->setToolTip(Active ? sOverriddenByRules.Text() : Widget->property(DesignedToolTip).toString());
    }
}
