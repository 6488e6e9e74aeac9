// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uRuleField.h"

#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "base/uTextUtils.h"
#include "generator/uPasswordRules.h"
#include "generator/uSiteRules.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyle>
#include <algorithm>
#include <utility>

TResourceString sRulesOfSite("urulefield.srulesofsite", "The rules of %s: %s");

namespace {
TResourceString sOverriddenByRules("urulefield.soverriddenbyrules",
                                   "The password rules decide this while they are set.");
TResourceString sRuleFieldPlaceholder("urulefield.srulefieldplaceholder", "Rules or a website");
TResourceString sNoSuchSite("urulefield.snosuchsite",
                            "No rules are listed for the website \"%s\"; type its password rules instead.");

// The tip a control had before the rules covered it.
const char* const DesignedToolTip = "vornakDesignedToolTip";

// A dark red that reads on light and dark backgrounds alike.
const QColor ErrorColor(0xd3, 0x2f, 0x2f);

// A host name such as "example.org" (SiteDomain gives it in lower case): rules always hold a ":",
// so such a text meant a website.
bool IsHostName(const QString& Text)
{
    return Text.contains(u'.') && std::all_of(Text.begin(), Text.end(), [](QChar Character) {
               return (Character >= u'a' && Character <= u'z') || (Character >= u'0' && Character <= u'9') ||
                      Character == u'.' || Character == u'-';
           });
}
} // namespace

TRuleField::TRuleField(QLineEdit* Edit, QLabel* ErrorLabel, const QString& SiteRulesFile, QList<QWidget*> Overridden)
    : QObject(Edit), FEdit(Edit), FErrorLabel(ErrorLabel), FSites(std::make_unique<TSiteRules>()),
      FDesignedToolTip(Edit->toolTip())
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
    // The popup is made and measured when the field first takes the focus (no popup opens before
    // that), not while the window builds its first frame.
    Edit->installEventFilter(this);
    // Queued: the line edit first puts the picked domain itself into the field.
    connect(
        Completer, qOverload<const QString&>(&QCompleter::activated), this,
        [this](const QString& Domain) { TakeSite(Domain); }, Qt::QueuedConnection);
    // A web address or a subdomain typed out and confirmed becomes the listed domain.
    connect(Edit, &QLineEdit::returnPressed, this, [this] { TakeSite(FEdit->text()); });
    connect(Edit, &QLineEdit::textChanged, this, &TRuleField::TextChanged);

    // The label keeps its height while it is hidden, and never widens the column it sits in.
    QSizePolicy Policy = FErrorLabel->sizePolicy();
    Policy.setHorizontalPolicy(QSizePolicy::Ignored);
    Policy.setRetainSizeWhenHidden(true);
    FErrorLabel->setSizePolicy(Policy);
    // One fixed height, that of a line with the ellipsis of a cut message: where that glyph comes
    // from a fallback font (seen on Windows), the line would otherwise grow when a message shows.
    FErrorLabel->setText(QStringLiteral("\u00C5g\u2026"));
    FErrorLabel->setFixedHeight(FErrorLabel->sizeHint().height());
    FErrorLabel->clear();
    QPalette Palette = FErrorLabel->palette();
    Palette.setColor(QPalette::WindowText, ErrorColor);
    FErrorLabel->setPalette(Palette);
    FErrorLabel->installEventFilter(this);
    FErrorTimer.setSingleShot(true);
    FErrorTimer.setInterval(ErrorPause);
    connect(&FErrorTimer, &QTimer::timeout, this, &TRuleField::CheckRules);

    ShowOverrides();
    ShowSiteTip();
    CheckRules();
}

TRuleField::~TRuleField() = default;

QString TRuleField::Site() const
{
    const std::optional<TSiteRule> Listed = NamedSite();
    return Listed ? Listed->Domain : QString();
}

QString TRuleField::Rules() const
{
    const std::optional<TSiteRule> Listed = NamedSite();
    return Listed ? Listed->Rules : FEdit->text();
}

void TRuleField::Show(const QString& Site, const QString& Rules)
{
    FEdit->setText(Site.isEmpty() ? Rules : Site);
    // A saved mistake is named at once: there is no typing to wait for.
    CheckRules();
}

std::optional<TSiteRule> TRuleField::NamedSite() const
{
    return FSites->Find(SiteDomain(FEdit->text()));
}

bool TRuleField::TakeSite(const QString& Text)
{
    const std::optional<TSiteRule> Site = FSites->Find(SiteDomain(Text));
    if (!Site)
        return false;
    FEdit->setText(Site->Domain);
    return true;
}

QString TRuleField::RulesError() const
{
    const QString Text = Rules();
    if (TrimBlanks(Text).isEmpty())
        return {};
    try {
        ParsePasswordRules(Text);
    } catch (const EVornakError& Error) {
        const QString Domain = SiteDomain(Text);
        return IsHostName(Domain) ? FormatMessage(sNoSuchSite.Text(), {Domain}) : Error.Message();
    }
    return {};
}

void TRuleField::CheckRules()
{
    FErrorTimer.stop();
    ShowError(RulesError());
}

void TRuleField::TextChanged()
{
    ShowOverrides();
    ShowSiteTip();
    // Mended rules clear the message at once; a new mistake waits until the typing pauses.
    if (RulesError().isEmpty()) {
        FErrorTimer.stop();
        ShowError({});
    } else {
        FErrorTimer.start();
    }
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

void TRuleField::ShowSiteTip()
{
    const std::optional<TSiteRule> Listed = NamedSite();
    FEdit->setToolTip(Listed ? FormatMessage(sRulesOfSite.Text(), {Listed->Domain, Listed->Rules}) : FDesignedToolTip);
}

void TRuleField::ShowError(const QString& Error)
{
    FError = Error;
    FErrorLabel->setVisible(!Error.isEmpty());
    FitErrorText();
}

void TRuleField::FitErrorText()
{
    const QString Shown = FErrorLabel->fontMetrics().elidedText(FError, Qt::ElideRight, FErrorLabel->width());
    FErrorLabel->setText(Shown);
    FErrorLabel->setToolTip(Shown == FError ? QString() : FError);
    FErrorLabel->setAccessibleName(FError);
}

void TRuleField::FitCompleterPopup()
{
    QAbstractItemView* Popup = FEdit->completer()->popup();
    // Whole names in whole rows: no name is cut, so no horizontal scroll bar covers the last row.
    Popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int Longest = 0;
    for (const QString& Domain : FSites->Domains())
        Longest = std::max(Longest, Popup->fontMetrics().horizontalAdvance(Domain));
    const int Margins = 2 * Popup->frameWidth() + 2 * Popup->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) +
                        Popup->fontMetrics().averageCharWidth();
    const int Width = Longest + Margins + Popup->verticalScrollBar()->sizeHint().width();
    Popup->setMinimumWidth(std::min(Width, FEdit->screen()->availableGeometry().width()));
}

bool TRuleField::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FErrorLabel && Event->type() == QEvent::Resize)
        FitErrorText();
    else if (Watched == FEdit && Event->type() == QEvent::FocusIn && !std::exchange(FPopupFitted, true))
        FitCompleterPopup();
    return QObject::eventFilter(Watched, Event);
}
