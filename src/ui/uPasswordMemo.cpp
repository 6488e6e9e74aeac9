// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uPasswordMemo.h"

#include "ui/uSecretClipboard.h"

#include <QTextDocumentFragment>

TPasswordMemo::TPasswordMemo(QWidget* Parent) : QPlainTextEdit(Parent) {}

QMimeData* TPasswordMemo::createMimeDataFromSelection() const
{
    // The fragment's plain text has real line breaks (the cursor's selectedText has U+2029).
    return NewSecretMimeData(textCursor().selection().toPlainText());
}
