// SPDX-License-Identifier: GPL-3.0-or-later
// Our reader of gettext .po catalogues: entries found by the identifier of their "#:" reference
// (the program's own texts) or by context and source text (Qt's own texts).
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

struct TPOEntry
{
    QString Context; // msgctxt
    QString MsgId;
    QString MsgIdPlural;
    QStringList MsgStr; // msgstr alone, or msgstr[0], msgstr[1], ... of a plural entry
    QStringList Keys;   // the identifiers of the "#:" reference comments
    QStringList Flags;  // the "#," flags line

    // A fuzzy or badformat entry is a draft the translator has not vouched for.
    bool IsUsable() const;
    // The msgstr (the first form of a plural entry), or the msgid when the msgstr is empty.
    QString Translation() const;
};

// A catalogue's choice among its plural forms, from its header's Plural-Forms
// ("nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);"): an
// expression of C over n with numbers, parentheses, ! * / % + - < > <= >= == != && || and ?:.
class TPluralRule
{
public:
    // English's: the first form for 1, the second for every other number.
    TPluralRule() = default;
    // The rule of a Plural-Forms value; English's when it cannot be read.
    static TPluralRule FromHeader(QStringView PluralForms);
    int Count() const { return FCount; }
    // The form for N, from 0 to Count() - 1; the last when the expression fails for N (a division by 0).
    qsizetype Form(qint64 N) const;

private:
    int FCount = 2;
    QString FExpression = QStringLiteral("n != 1");
};

class TPOFile
{
public:
    // Reads the whole file (byte-order mark detected). False, with the reason, when it cannot be read;
    // the catalogue is then empty.
    bool LoadFromFile(const QString& FileName, QString* ErrorText = nullptr);
    void LoadFromText(const QString& Text);

    // The entry with the key (ASCII case ignored), else the entry whose msgid is SourceText; a missing
    // or unusable entry gives SourceText.
    QString Translate(const QString& Key, const QString& SourceText) const;
    // The translation of the entry with exactly this msgctxt and msgid; empty when there is no usable one.
    QString TranslateInContext(const QString& Context, const QString& SourceText) const;
    // The plural forms of the entry with the key, as many as the rule has; empty when the entry is
    // missing, unusable, not plural or misses a form.
    QStringList TranslateForms(const QString& Key) const;
    // From the header's Plural-Forms.
    const TPluralRule& PluralRule() const { return FPluralRule; }

    // Every entry in file order, the header entry (empty msgid) included.
    const std::vector<TPOEntry>& Entries() const { return FEntries; }

private:
    const TPOEntry* Find(const QHash<QString, qsizetype>& Index, const QString& Name) const;

    std::vector<TPOEntry> FEntries;
    TPluralRule FPluralRule;
    QHash<QString, qsizetype> FByKey; // upper-cased key
    QHash<QString, qsizetype> FByMsgId;
    QHash<QString, qsizetype> FByContext; // msgctxt + EOT + msgid, as gettext joins them
};

// The C escapes of a .po string: \n \t \r \" \\ \a \b \f \v; any other escaped character stands for
// itself, a backslash at the end is dropped. Stops at the first unescaped double quote.
QString UnescapePOText(QStringView Text);
