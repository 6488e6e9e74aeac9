// SPDX-License-Identifier: GPL-3.0-or-later
// The site rules database.
#include "generator/uSiteRules.h"

#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "base/uTextUtils.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// Reads a JSON object of password rules per domain into a map and finds the rule of a domain by
// walking up through its parents. LoadFromFile hands the bytes to LoadFromJson, which fills a
// local map and stores it as the last step, so a load that throws leaves the earlier rules in
// place. Keys and looked-up domains pass through the same NormalDomain, without which they would
// not meet in the map. SiteDomain reduces a pasted address to a domain fit for that lookup.
TResourceString sCannotOpenSiteRules("usiterules.scannotopensiterules",
                                     "Unable to open the database of password rules \"%s\": %s");
TResourceString sBadSiteRules("usiterules.sbadsiterules", "The file \"%s\" is not a database of password rules: %s");
TResourceString sSiteRulesNotObject("usiterules.ssiterulesnotobject",
                                    "it does not hold one object mapping domains to their rules");
TResourceString sSiteRulesNoRule("usiterules.ssiterulesnorule", "the entry \"%s\" has no \"password-rules\" text");

QString NormalDomain(const QString& Domain)
{
    // " Example.COM. " becomes "example.com"; one final dot goes, not a run of them.
    QString Normal = AsciiLowerCase(Domain.trimmed());
    if (Normal.endsWith(u'.'))
        Normal.chop(1);
    return Normal;
}

} // namespace

QString SiteRulesFile(const QString& DataFolder)
{
    return DataFolder + QLatin1String("Rules/password-rules.json");
}

QString SiteDomain(const QString& Address)
{
    QString Host = Address.trimmed();
    // Without a scheme QUrl would read "example.com:443" as a scheme and a path.
    if (!Host.contains(QLatin1String("://")))
        Host.prepend(QLatin1String("https://"));
    const QUrl Url(Host);
    Host = Url.isValid() && !Url.host().isEmpty() ? Url.host() : Address.trimmed().toLower();
    while (Host.endsWith(u'.'))
        Host.chop(1);
    if (Host.startsWith(QLatin1String("www.")))
        Host.remove(0, 4);
    return Host;
}

void TSiteRules::LoadFromFile(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EVornakError(FormatMessage(sCannotOpenSiteRules.Text(), {FileName, File.errorString()}));
    LoadFromJson(File.readAll(), FileName);
}

void TSiteRules::LoadFromJson(const QByteArray& Json, const QString& FileName)
{
    QJsonParseError Error;
    const QJsonDocument Document = QJsonDocument::fromJson(Json, &Error);
    // Fail does not return, so the code after each check can count on it having passed.
    const auto Fail = [&](const QString& Reason) {
        throw EVornakError(FormatMessage(sBadSiteRules.Text(), {FileName, Reason}));
    };
    if (Error.error != QJsonParseError::NoError)
        Fail(Error.errorString());
    if (!Document.isObject())
        Fail(sSiteRulesNotObject.Text());
    QMap<QString, QString> Rules;
    const QJsonObject Entries = Document.object();
    for (auto It = Entries.begin(); It != Entries.end(); ++It) {
        // An entry that is no object turns into an empty one here, so it fails the same check as
        // an object without the text.
        const QJsonValue Rule = It.value().toObject().value(u"password-rules");
        if (!Rule.isString())
            Fail(FormatMessage(sSiteRulesNoRule.Text(), {It.key()}));
        // Keys that differ only in ASCII case or a final dot share one entry; the one visited last
        // wins.
        Rules.insert(NormalDomain(It.key()), Rule.toString());
    }
    FRules = std::move(Rules);
}

std::optional<TSiteRule> TSiteRules::Find(const QString& Domain) const
{
    // Drop one label at a time from the left until a listed domain remains.
    for (QString Candidate = NormalDomain(Domain); !Candidate.isEmpty();) {
        const auto It = FRules.constFind(Candidate);
        if (It != FRules.cend())
            return TSiteRule{It.key(), It.value()};
        // "a.example.com" is followed by "example.com" and then "com", which has no dot and ends
        // the search.
        const qsizetype Dot = Candidate.indexOf(u'.');
        if (Dot < 0)
            break;
        Candidate = Candidate.sliced(Dot + 1);
    }
    return std::nullopt;
}
