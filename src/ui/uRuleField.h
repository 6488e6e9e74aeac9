// SPDX-License-Identifier: GPL-3.0-or-later
// The password rules field of the Characters page. It holds rules as typed or the domain of a
// website of the shipped list, offered by a completer; a domain stays shown as such, its rules in
// the field's tip. A rule text that does not parse is named beside the field while it is typed,
// and the controls that rules override are shown as such.
#pragma once

#include "base/uResourceStrings.h"
#include "generator/uSiteRules.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

// "The rules of %s: %s", the site's domain and its rule text: the field's tip, and the strength figure's.
extern TResourceString sRulesOfSite;

class TRuleField : public QObject
{
    Q_OBJECT
public:
    // Sites come from the database file; when it cannot be read the field works without them.
    // ErrorLabel, under the field, says what is wrong with the rules, on as many lines as that
    // takes; its room is kept while it has nothing to say, so the controls below do not move.
    TRuleField(QLineEdit* Edit, QLabel* ErrorLabel, const QString& SiteRulesFile, QList<QWidget*> Overridden);
    ~TRuleField() override;

    const TSiteRules& Sites() const { return *FSites; }
    // The listed domain whose rules the text names: the domain of a web address as it is pasted
    // (scheme, "www.", port and path do not count), or its nearest listed parent, as --site takes
    // it; empty when the text is rules or names no listed site.
    QString Site() const;
    // The rules in force: those of the named site, else the text as typed.
    QString Rules() const;
    // Shows a saved generation: its site when one is given, else its rules.
    void Show(const QString& Site, const QString& Rules);

    // Puts the listed domain whose rules Text names into the field (a pasted address or a
    // subdomain becomes the listed domain); false, changing nothing, when Text names no listed site.
    bool TakeSite(const QString& Text);

    // What is wrong with the rules in force, as Generate says it; empty when the rules parse, when
    // there are none and when a site gives them. The error label says it once the typing pauses,
    // unless the text may still become a listed site's domain ("appl" on its way to "apple.com").
    QString RulesError() const;
    // Checks now instead of after the pause.
    void CheckRules();

    // The length control: while the rules bound the length, it offers only the lengths they allow
    // and shows the one a password gets, its tip saying why; the length chosen before comes back
    // when the rules go.
    void HoldLength(QSpinBox* Length);
    // Gives the length control its whole range and the length chosen before, so that a length
    // loaded next is not held to the rules shown until then.
    void ReleaseLength();

    // How long the text must rest before an error is shown: a rule is invalid while half typed.
    static constexpr int ErrorPause = 600;

Q_SIGNALS:
    // A message appeared under the field (not sent when it goes).
    void ErrorShown(const QString& Error);

private:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    std::optional<TSiteRule> NamedSite() const;
    // True while the text is the start of a listed domain, as typed or as the domain of an address.
    bool MayBecomeSite() const;
    void TextChanged();
    // Greys out the controls that the rules override, with a tip that says why, while rules are set.
    void ShowOverrides();
    // The field's tip: a site's rules, else the designed tip.
    void ShowSiteTip();
    void ShowError(const QString& Error);
    // The widest text the field must show whole: its placeholder and the longest listed domain.
    int WidestText() const;
    void FitCompleterPopup();
    // The lengths the rules in force allow, within the control's designed range; none without rules
    // that bound the length.
    std::optional<std::pair<int, int>> LengthBounds() const;
    void ShowLengthBounds();
    void SetLengthRange(int Minimum, int Maximum, const QString& ToolTip);

    QLineEdit* FEdit;
    QLabel* FErrorLabel;
    QList<QPointer<QWidget>> FOverridden;
    std::unique_ptr<TSiteRules> FSites;
    QString FDesignedToolTip;
    QString FError;
    QTimer FErrorTimer;
    QPointer<QSpinBox> FLength;
    int FDesignedMinimumLength = 0;
    int FDesignedMaximumLength = 0;
    QString FDesignedLengthToolTip;
    // The length the user (or a loaded generation) chose, which the rules' bounds only clamp.
    int FChosenLength = 0;
    bool FSettingLength = false;
    bool FPopupFitted = false;
};
