// SPDX-License-Identifier: GPL-3.0-or-later
// The translation template (Vornak.pot): every resource string and window text under its key,
// in the form translators and the gettext tools expect.
#pragma once

#include <QList>
#include <QString>

struct TTemplateEntry
{
    QString Key; // "fmain.snowordlistselected", "tformmain.label1.caption"
    QString MsgId;
    // For a text with plural forms, its English plural.
    QString MsgIdPlural;
};

// Every registered resource string, ordered by identifier (registration order follows the link order).
QList<TTemplateEntry> ResourceStringEntries();

// The .pot text. An English text used under several keys gets its key as msgctxt on each, so that
// msgfmt accepts the catalogue and each use can be translated on its own. A text whose only
// placeholders are "%s" is flagged c-format, so msgfmt --check verifies translations keep them.
QString FormatPOTemplate(const QList<TTemplateEntry>& Entries);

// A .po string literal: quoted, with the C escapes our reader and gettext understand.
QString QuotePOText(const QString& Text);
