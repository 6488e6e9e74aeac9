// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uRuleField.h"

#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "base/uTextUtils.h"
#include "generator/uPasswordRules.h"
#include "generator/uSiteRules.h"
#include "ui/uClearButton.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStringListModel>
#include <QStyle>
#include <algorithm>
#include <utility>

TResourceString sRulesOfSite("urulefield.srulesofsite", "The rules of %s: %s");

namespace {
TResourceString sOverriddenByRules("urulefield.soverriddenbyrules",
                                   "The password rules decide this while they are set.");
TResourceString sRuleFieldPlaceholder("urulefield.srulefieldplaceholder", "Rules or a website");
TResourceString sLengthHeldByRules("urulefield.slengthheldbyrules",
                                   "The password rules allow lengths from %s to %s.");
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
    KeepRoomForClearButton(Edit, WidestText());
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

    // The label keeps its room while it is hidden, and never widens the column it sits in. Its
    // room is two lines, which the messages need at most in every shipped language beside a
    // name of ordinary length; a longer one takes the lines it needs.
    QSizePolicy Policy = FErrorLabel->sizePolicy();
    Policy.setHorizontalPolicy(QSizePolicy::Ignored);
    Policy.setRetainSizeWhenHidden(true);
    FErrorLabel->setSizePolicy(Policy);
    FErrorLabel->setWordWrap(true);
    FErrorLabel->setMinimumHeight(2 * FErrorLabel->fontMetrics().lineSpacing() + 2 * FErrorLabel->margin());
    FErrorLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette Palette = FErrorLabel->palette();
    Palette.setColor(QPalette::WindowText, ErrorColor);
    FErrorLabel->setPalette(Palette);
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
    // Also when the text stayed: the length was released for the generation shown.
    ShowLengthBounds();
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
    ShowError(MayBecomeSite() ? QString() : RulesError());
}

bool TRuleField::MayBecomeSite() const
{
    const QString Text = FEdit->text();
    // Rules always hold a ":"; an address only after its scheme.
    if (Text.contains(u':') && !Text.contains(QLatin1String("://")))
        return false;
    const QString Domain = SiteDomain(Text).toLower();
    if (Domain.isEmpty())
        return false;
    const QStringList Domains = FSites->Domains();
    const auto Next = std::lower_bound(Domains.begin(), Domains.end(), Domain);
    return Next != Domains.end() && Next->startsWith(Domain);
}

void TRuleField::TextChanged()
{
    ShowOverrides();
    ShowSiteTip();
    ShowLengthBounds();
    // Mended rules clear the message at once; a new mistake waits until the typing pauses.
    if (RulesError().isEmpty()) {
        FErrorTimer.stop();
        ShowError({});
    } else {
        FErrorTimer.start();
    }
}

void TRuleField::HoldLength(QSpinBox* Length)
{
    FLength = Length;
    FDesignedMinimumLength = Length->minimum();
    FDesignedMaximumLength = Length->maximum();
    FDesignedLengthToolTip = Length->toolTip();
    FChosenLength = Length->value();
    connect(Length, &QSpinBox::valueChanged, this, [this](int Value) {
        if (!FSettingLength)
            FChosenLength = Value;
    });
    ShowLengthBounds();
}

void TRuleField::ReleaseLength()
{
    if (FLength)
        SetLengthRange(FDesignedMinimumLength, FDesignedMaximumLength, FDesignedLengthToolTip);
}

std::optional<std::pair<int, int>> TRuleField::LengthBounds() const
{
    const QString Text = Rules();
    if (TrimBlanks(Text).isEmpty())
        return std::nullopt;
    TPasswordRules Parsed;
    try {
        Parsed = ParsePasswordRules(Text);
    } catch (const EVornakError&) {
        return std::nullopt;
    }
    if (!Parsed.MinLength && !Parsed.MaxLength)
        return std::nullopt;
    const int Minimum = std::max(FDesignedMinimumLength, Parsed.MinLength.value_or(FDesignedMinimumLength));
    const int Maximum = std::min(FDesignedMaximumLength, Parsed.MaxLength.value_or(FDesignedMaximumLength));
    // Bounds the control cannot show are the generator's to refuse.
    if (Minimum > Maximum)
        return std::nullopt;
    return std::pair{Minimum, Maximum};
}

void TRuleField::ShowLengthBounds()
{
    if (!FLength)
        return;
    if (const std::optional<std::pair<int, int>> Bounds = LengthBounds())
        SetLengthRange(Bounds->first, Bounds->second,
                       FormatMessage(sLengthHeldByRules.Text(),
                                     {QString::number(Bounds->first), QString::number(Bounds->second)}));
    else
        ReleaseLength();
}

void TRuleField::SetLengthRange(int Minimum, int Maximum, const QString& ToolTip)
{
    FSettingLength = true;
    FLength->setRange(Minimum, Maximum);
    FLength->setValue(std::clamp(FChosenLength, Minimum, Maximum));
    FSettingLength = false;
    FLength->setToolTip(ToolTip);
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
    const bool New = !Error.isEmpty() && Error != FError;
    FError = Error;
    FErrorLabel->setText(Error);
    FErrorLabel->setAccessibleName(Error);
    FErrorLabel->setVisible(!Error.isEmpty());
    if (New)
        emit ErrorShown(Error);
}

int TRuleField::WidestText() const
{
    const QFontMetrics Metrics = FEdit->fontMetrics();
    int Widest = Metrics.horizontalAdvance(FEdit->placeholderText());
    for (const QString& Domain : FSites->Domains())
        Widest = std::max(Widest, Metrics.horizontalAdvance(Domain));
    return Widest;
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
    if (Watched == FEdit && Event->type() == QEvent::FocusIn && !std::exchange(FPopupFitted, true))
        FitCompleterPopup();
    return QObject::eventFilter(Watched, Event);
}
