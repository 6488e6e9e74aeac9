// SPDX-License-Identifier: GPL-3.0-or-later
// A window's action shortcuts come before the key bindings of its controls: without this, a line
// edit under X11 takes Ctrl+U ("delete to the start of the line") before the action sees it.
#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

class TActionShortcutsFirst : public QObject
{
    Q_OBJECT
public:
    // Watches the key presses of Window's controls for as long as Window lives.
    explicit TActionShortcutsFirst(QWidget* Window);
    ~TActionShortcutsFirst() override;

    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Whether an enabled action of the window has the key of Event as a shortcut.
    bool IsActionShortcut(const QKeyEvent* Event) const;

    QWidget* FWindow;
};
