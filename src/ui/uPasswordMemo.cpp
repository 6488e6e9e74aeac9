// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uPasswordMemo.h"

#include "ui/uSecretClipboard.h"

#include <QTextDocumentFragment>

TPasswordMemo::TPasswordMemo(QWidget* Parent) : QPlainTextEdit(Parent)
{
    setTabChangesFocus(true);
}

QMimeData* TPasswordMemo::createMimeDataFromSelection() const
{
    // The raw text keeps every character (the plain text turns a no-break space into a space and
    // a line separator into a line feed); only its block separators are line ends.
    QString Text = textCursor().selection().toRawText();
    Text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    return NewSecretMimeData(Text);
}
