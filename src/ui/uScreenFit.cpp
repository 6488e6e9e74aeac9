// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

void FitOnScreen(QWidget* Window)
{
    const QScreen* Screen = Window->screen();
    if (!Screen)
        return;
    const QRect Free = Screen->availableGeometry();
    // The frame is known once the window manager framed the window; before that it counts as none.
    const QSize Frame = Window->frameGeometry().size() - Window->size();
    const QSize Room = (Free.size() - Frame).expandedTo(QSize(1, 1));
    // A fixed-size dialog and a window whose minimum is larger give way too.
    Window->setMinimumSize(Window->minimumSize().boundedTo(Room));
    Window->resize(Window->size().boundedTo(Room));
    QRect Outer(Window->frameGeometry().topLeft(), Window->size() + Frame);
    Outer.moveLeft(std::clamp(Outer.left(), Free.left(), Free.right() + 1 - Outer.width()));
    Outer.moveTop(std::clamp(Outer.top(), Free.top(), Free.bottom() + 1 - Outer.height()));
    Window->move(Outer.topLeft());
}

namespace {
bool FitsOnScreen(const QWidget* Window)
{
    return !Window->screen() || Window->screen()->availableGeometry().contains(Window->frameGeometry());
}

// The program's own windows and dialogs, not menus, tips or completer lists; a maximised or
// full-screen window is the window manager's to place.
bool IsFittedWindow(const QObject* Object)
{
    if (!Object->isWidgetType())
        return false;
    const auto* Window = static_cast<const QWidget*>(Object);
    return Window->isWindow() && (qobject_cast<const QDialog*>(Window) || qobject_cast<const QMainWindow*>(Window)) &&
           !(Window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

class TWindowScreenFit : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        const QEvent::Type Type = Event->type();
        if ((Type == QEvent::Show || Type == QEvent::Resize) && IsFittedWindow(Watched)) {
            auto* Window = static_cast<QWidget*>(Watched);
            if (Window->isVisible()) {
                if (Type == QEvent::Show)
                    FitOnScreen(Window);
                // Again once the window's own handlers ran: a message box sets its size there,
                // and may set it again later.
                QMetaObject::invokeMethod(
                    this,
                    [Shown = QPointer<QWidget>(Window)] {
                        if (Shown && Shown->isVisible() && !FitsOnScreen(Shown))
                            FitOnScreen(Shown);
                    },
                    Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(Watched, Event);
    }
};
} // namespace

void KeepWindowsOnScreen()
{
    static QPointer<QObject> Filter;
    if (Filter)
        return;
    Filter = new TWindowScreenFit(qApp);
    qApp->installEventFilter(Filter);
}
