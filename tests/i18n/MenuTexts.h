// SPDX-License-Identifier: GPL-3.0-or-later
// A menu as comparable text: one entry per item, "-" for a separator, " [x]" when checked and
// " [flag]" when the item shows a picture.
#pragma once

#include <QAction>
#include <QMenu>
#include <QStringList>

inline QStringList MenuTexts(const QMenu& Menu)
{
    QStringList Texts;
    for (const QAction* Item : Menu.actions()) {
        QString Text = Item->isSeparator() ? QStringLiteral("-") : Item->text();
        if (Item->isChecked())
            Text += QLatin1String(" [x]");
        if (!Item->icon().isNull())
            Text += QLatin1String(" [flag]");
        Texts << Text;
    }
    return Texts;
}
