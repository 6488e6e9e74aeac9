// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uActionShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

TActionShortcutsFirst::TActionShortcutsFirst(QWidget* Window) : QObject(Window), FWindow(Window)
{
    // On the application, because the focused control and every parent it passes the event to
    // must all be kept from claiming it.
    qApp->installEventFilter(this);
}

TActionShortcutsFirst::~TActionShortcutsFirst()
{
    qApp->removeEventFilter(this);
}

bool TActionShortcutsFirst::eventFilter(QObject* Watched, QEvent* Event)
{
    // A control claims a key for itself by accepting its shortcut override; left unclaimed, the
    // key goes to the shortcut map and so to the action.
    if (Event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* Widget = qobject_cast<const QWidget*>(Watched);
    if (!Widget || Widget->window() != FWindow || !IsActionShortcut(static_cast<const QKeyEvent*>(Event)))
        return false;
    Event->ignore();
    return true;
}

bool TActionShortcutsFirst::IsActionShortcut(const QKeyEvent* Event) const
{
    // Select All is every text control's own binding too, and on X11 the control's own also fills
    // the primary selection: where a control binds it, the control keeps it.
    if (Event->matches(QKeySequence::SelectAll))
        return false;
    const QKeySequence Key(QKeyCombination(Event->modifiers() & ~Qt::KeypadModifier, Qt::Key(Event->key())));
    for (const QAction* Action : FWindow->actions())
        if (Action->isEnabled() && Action->shortcuts().contains(Key))
            return true;
    return false;
}
