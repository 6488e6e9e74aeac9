// SPDX-License-Identifier: GPL-3.0-or-later
// Password format templates such as "4-*-4": digit runs are groups of fixed length, "*" a group that
// shares what the fixed groups leave, every other drawable character (IsDrawable) a literal copied
// into the result.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>

// One group of a parsed template. Positions and lengths count characters (code points).
struct TPwdFmtHolder
{
    // 1-based index in TPwdFormat::Text before which the group's characters go; one more than the
    // length of Text places them at the end.
    std::int32_t Position = 1;
    // Characters of the group; 0 marks a variable group until the distribution gives it a length.
    std::int32_t Length = 0;

    friend bool operator==(const TPwdFmtHolder&, const TPwdFmtHolder&) = default;
};

// A template parsed for one total length.
struct TPwdFormat
{
    // The template's literals in their order: the template without its digits and stars, and
    // without the characters that are never drawn.
    QString Text;
    // The groups in template order; their positions never decrease.
    QList<TPwdFmtHolder> Holders;
};

// Parses Template for a raw password of TotalLength characters and shapes Password with it.
QString FormatPassword(const QString& Template, const QString& Password);
// Parses Template and shares what the fixed groups leave of TotalLength among the variable groups.
void ParsePasswordFormat(const QString& Template, std::int32_t TotalLength, TPwdFormat& Format);
// Pours the characters of Password, in order, into the groups of Format between its literals.
// For a hand-made Format, positions outside Text are taken as its nearest end, a position below
// the one before it as that one, and a negative length as 0.
QString ApplyPasswordFormat(const TPwdFormat& Format, const QString& Password);
