// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uMnemonics.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QShortcut>

namespace {
// The positions of Text's letters in the order they are tried: word starts first, then the rest.
QList<qsizetype> CandidatePositions(const QString& Text)
{
    // "English (US)" gives E and U first, then n, g, l, i, s, h and S: the bracket before U is
    // neither letter nor digit, so U starts a word.
    QList<qsizetype> WordStarts;
    QList<qsizetype> Others;
    for (qsizetype I = 0; I < Text.size(); ++I)
        if (Text[I].isLetter())
            (I == 0 || !Text[I - 1].isLetterOrNumber() ? WordStarts : Others).append(I);
    return WordStarts + Others;
}
} // namespace

// Works in two passes: the mnemonics already present are all collected before any is given out, so
// an early item cannot take a letter that a later one brings along.
void AddMissingMnemonics(QMenu* Menu)
{
    QSet<QKeySequence> Taken;
    QList<QAction*> Missing;
    for (QAction* Item : Menu->actions()) {
        if (Item->isSeparator())
            continue;
        const QKeySequence Mnemonic = QKeySequence::mnemonic(Item->text());
        if (Mnemonic.isEmpty())
            Missing.append(Item);
        else
            Taken.insert(Mnemonic);
    }
    // Earlier items choose first: of "Deutsch" and "Dansk", the first takes D and the second falls
    // back to a.
    for (QAction* Item : std::as_const(Missing)) {
        const QString Text = Item->text();
        for (const qsizetype Position : CandidatePositions(Text)) {
            QString Marked = Text;
            Marked.insert(Position, u'&');
            // Key sequences are compared rather than characters, so d and D count as the same
            // letter. An empty sequence means Qt makes no shortcut of it, and the text stays
            // unmarked.
            const QKeySequence Mnemonic = QKeySequence::mnemonic(Marked);
            if (!Mnemonic.isEmpty() && !Taken.contains(Mnemonic)) {
                Taken.insert(Mnemonic);
                Item->setText(Marked);
                break;
            }
        }
    }
}

void OpenMenuBarWithF10(QMenuBar* MenuBar)
{
    // The window is looked up now, so the menu bar must already be in it.
    auto* Shortcut = new QShortcut(QKeySequence(Qt::Key_F10), MenuBar->window());
    QObject::connect(Shortcut, &QShortcut::activated, MenuBar, [MenuBar] {
        // Read at each key press, so menus added later count.
        const QList<QAction*> Menus = MenuBar->actions();
        if (!Menus.isEmpty())
            MenuBar->setActiveAction(Menus.first());
    });
}
