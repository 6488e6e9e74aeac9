// SPDX-License-Identifier: GPL-3.0-or-later
// The password rules field of the Characters page: a completer over the websites of the shipped
// list that puts a picked site's rules into the field, and the controls that rules override shown
// as such.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class QLineEdit;
class QWidget;
class TSiteRules;

class TRuleField : public QObject
{
    Q_OBJECT
public:
    // Sites come from the database file; when it cannot be read the field works without them.
    TRuleField(QLineEdit* Edit, const QString& SiteRulesFile, QList<QWidget*> Overridden);
    ~TRuleField() override;

    // Puts the rules of the site Text names (a listed domain or one below it) into the field;
    // false, changing nothing, when Text is no such site.
    bool TakeSiteRules(const QString& Text);

private:
    // Greys out the controls that the rules override, with a tip that says why, while rules are set.
    void ShowOverrides();

    QLineEdit* FEdit;
    QList<QPointer<QWidget>> FOverridden;
    std::unique_ptr<TSiteRules> FSites;
};
