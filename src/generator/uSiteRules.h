// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped database of the password rules that websites publish, and the lookup of a domain.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The shipped database in the program's data folder (which ends in a path delimiter).
QString SiteRulesFile(const QString& DataFolder);

// The domain of a web address as a user pastes it: "https://www.Apple.com:443/path" is apple.com.
QString SiteDomain(const QString& Address);

struct TSiteRule
{
    // The listed domain that gave the rule: the one asked for or its nearest listed parent.
    QString Domain;
    QString Rules;
};

class TSiteRules
{
public:
    // Reads a database: a JSON object from domain to an object with a "password-rules" text.
    // Throws EVornakError when the file cannot be read or is not such a database.
    void LoadFromFile(const QString& FileName);
    void LoadFromJson(const QByteArray& Json, const QString& FileName);

    // The listed domains in ascending order.
    QStringList Domains() const { return FRules.keys(); }
    // The rule of Domain or of its nearest listed parent ("login.example.com" gets the rule of
    // "example.com"), ASCII case and a final dot ignored; none when neither is listed.
    std::optional<TSiteRule> Find(const QString& Domain) const;

private:
    QMap<QString, QString> FRules;
};
