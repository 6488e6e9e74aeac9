// SPDX-License-Identifier: GPL-3.0-or-later
// The window side of the placement tracker: attaching a window, its event filter, and reading and
// applying its geometry. Part of the window library; the placement itself is in uFormLocation.cpp.
#include "storage/uFormLocation.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
qint32 StateNumber(Qt::WindowStates State)
{
    if (State & Qt::WindowMinimized)
        return wsMinimized;
    if (State & Qt::WindowFullScreen)
        return wsFullScreen;
    if (State & Qt::WindowMaximized)
        return wsMaximized;
    return wsNormal;
}

// The rectangle that bounds all screens, not the work area of one.
QRect DesktopRect()
{
    QRect Desktop;
    for (const QScreen* Screen : QGuiApplication::screens())
        Desktop = Desktop.united(Screen->geometry());
    return Desktop;
}
} // namespace

void TFormLocation::Capture(const QWidget* Window, bool UseRestoredBounds)
{
    WindowState = StateNumber(Window->windowState());
    if (WindowState != wsNormal && !UseRestoredBounds)
        return;
    const QRect Bounds = WindowState != wsNormal ? Window->normalGeometry() : Window->geometry();
    Left = Bounds.x();
    Top = Bounds.y();
    Width = Bounds.width();
    Height = Bounds.height();
    Valid = true;
}

bool TFormLocation::Restore(QWidget* Window, bool Fit) const
{
    if (!Valid || !Remember)
        return false;
    // Qt keeps a window's restored bounds only as the geometry it had before it was maximized,
    // so the bounds are set in the normal state and the previous state is put back afterwards.
    const Qt::WindowStates Previous = Window->windowState();
    const Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (Previous & Enlarged)
        Window->setWindowState(Previous & ~Enlarged);
    Window->setGeometry(Left, Top, Width, Height);
    if (Fit)
        FitToDesktop(Window);
    if (WindowState == wsNormal)
        Window->setWindowState(Previous & ~(Enlarged | Qt::WindowMinimized));
    else if (WindowState == wsMaximized)
        Window->setWindowState((Previous & ~(Enlarged | Qt::WindowMinimized)) | Qt::WindowMaximized);
    else if (Previous & Enlarged)
        Window->setWindowState(Previous);
    return true;
}

void TFormLocation::FitToDesktop(QWidget* Window) const
{
    const QRect D = DesktopRect();
    const qint64 Right = qint64(D.x()) + D.width();
    const qint64 Bottom = qint64(D.y()) + D.height();
    QRect R = Window->geometry();
    if (D.width() < R.width())
        R.setWidth(D.width());
    if (D.height() < R.height())
        R.setHeight(D.height());
    if (R.x() < D.x())
        R.moveLeft(D.x());
    if (R.y() < D.y())
        R.moveTop(D.y());
    if (qint64(R.x()) + R.width() > Right)
        R.moveLeft(int(Right - R.width()));
    if (qint64(R.y()) + R.height() > Bottom)
        R.moveTop(int(Bottom - R.height()));
    if (R != Window->geometry())
        Window->setGeometry(R);
}

class TFormLocationTracker::TWindowFilter : public QObject, public TFormLocationTracker::TWindowSide
{
public:
    explicit TWindowFilter(TFormLocationTracker& Tracker) : FTracker(Tracker) { FTracker.FForm->installEventFilter(this); }

    bool IsVisible() const override { return FTracker.FForm->isVisible(); }
    void Capture(TFormLocation& Location, bool UseRestoredBounds) const override
    {
        Location.Capture(FTracker.FForm, UseRestoredBounds);
    }
    bool Restore(const TFormLocation& Location, bool Fit) const override
    {
        return Location.Restore(FTracker.FForm, Fit);
    }
    void Detach() override { FTracker.FForm->removeEventFilter(this); }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        QWidget* Window = FTracker.FForm;
        if (Watched == Window) {
            switch (Event->type()) {
            case QEvent::WindowStateChange:
                FTracker.FormWindowStateChange(Window);
                break;
            case QEvent::Close:
                FTracker.FormClose(Window);
                break;
            case QEvent::Show:
            case QEvent::Hide:
                // Spontaneous ones come from minimizing and restoring, which change no visibility.
                if (!Event->spontaneous())
                    FTracker.FormVisibleChanged(Window);
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    TFormLocationTracker& FTracker;
};

TFormLocationTracker::TFormLocationTracker(QWidget* Window)
{
    SetForm(Window);
}

void TFormLocationTracker::SetForm(QWidget* Window)
{
    DetachForm();
    FForm = Window;
    FWindowStateChanged = false;
    if (FForm) {
        FWindowSide = std::make_unique<TWindowFilter>(*this);
        FDestroyedConnection =
            QObject::connect(FForm, &QObject::destroyed, [this](QObject* Sender) { FormBeforeDestruction(Sender); });
    }
}

void TFormLocationTracker::FormVisibleChanged(QWidget*)
{
    if (!FForm)
        return;
    if (FForm->isVisible())
        Restore();
    else
        Store();
}

void TFormLocationTracker::FormBeforeDestruction(QObject* Sender)
{
    if (Sender != FForm)
        return;
    // The window is part way through its destructor: forget it without calling into it. The
    // filter goes too; the dying window only keeps a guarded pointer to it.
    QObject::disconnect(FDestroyedConnection);
    FForm = nullptr;
    FWindowSide.reset();
    FWindowStateChanged = false;
}
