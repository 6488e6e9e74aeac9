// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uFormLocationTracker.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
// Qt's states are flags that can be combined, so the order of the tests decides: a maximized
// window that is minimized counts as wsMinimized.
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
    // Starts as a null rectangle, which united() ignores. Two screens of 1920x1080 side by side
    // give 3840x1080.
    QRect Desktop;
    for (const QScreen* Screen : QGuiApplication::screens())
        Desktop = Desktop.united(Screen->geometry());
    return Desktop;
}
} // namespace

void CaptureFormLocation(TFormLocation& Location, const QWidget* Window, bool UseRestoredBounds)
{
    Location.WindowState = StateNumber(Window->windowState());
    // geometry() would now give the enlarged bounds, so only the state is recorded; the earlier
    // bounds and Valid stay as they were.
    if (Location.WindowState != wsNormal && !UseRestoredBounds)
        return;
    const QRect Bounds = Location.WindowState != wsNormal ? Window->normalGeometry() : Window->geometry();
    Location.Left = Bounds.x();
    Location.Top = Bounds.y();
    Location.Width = Bounds.width();
    Location.Height = Bounds.height();
    Location.Valid = true;
}

bool RestoreFormLocation(const TFormLocation& Location, QWidget* Window, bool Fit)
{
    if (!Location.Valid || !Location.Remember)
        return false;
    // Qt keeps a window's restored bounds only as the geometry it had before it was maximized,
    // so the bounds are set in the normal state and the previous state is put back afterwards.
    const Qt::WindowStates Previous = Window->windowState();
    const Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (Previous & Enlarged)
        Window->setWindowState(Previous & ~Enlarged);
    Window->setGeometry(Location.Left, Location.Top, Location.Width, Location.Height);
    if (Fit)
        FitToDesktop(Window);
    // A stored normal or maximized state replaces the window's own and also undoes minimizing. Any
    // other stored state is not applied: the window just gets back the enlarged state it was taken
    // out of above, if it had one.
    if (Location.WindowState == wsNormal)
        Window->setWindowState(Previous & ~(Enlarged | Qt::WindowMinimized));
    else if (Location.WindowState == wsMaximized)
        Window->setWindowState((Previous & ~(Enlarged | Qt::WindowMinimized)) | Qt::WindowMaximized);
    else if (Previous & Enlarged)
        Window->setWindowState(Previous);
    return true;
}

// Shrinks first and moves afterwards, so the moves away from the right and bottom edges cannot
// push the window past the left or top one. On a desktop 1920 wide, a window 400 wide at x = 1800
// ends at 2200 and is moved to 1520.
void FitToDesktop(QWidget* Window)
{
    const QRect D = DesktopRect();
    // The edge just past the last pixel, unlike QRect::right(), which is one less. Summed in 64
    // bits, as are the window's edges below, because a stored position near the limit of int would
    // overflow.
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

TFormLocationTracker::TFormLocationTracker(TFormLocation& Location, QWidget* Window) : FLocation(Location)
{
    SetForm(Window);
}

TFormLocationTracker::~TFormLocationTracker()
{
    DetachForm();
}

void TFormLocationTracker::SetForm(QWidget* Window)
{
    // Also when Window is null, which makes this call a plain detach. The flag below is reset
    // because it describes the former window.
    DetachForm();
    FForm = Window;
    FWindowStateChanged = false;
    if (FForm) {
        FForm->installEventFilter(this);
        FDestroyedConnection = QObject::connect(FForm, &QObject::destroyed, this,
                                                [this](QObject* Sender) { FormBeforeDestruction(Sender); });
    }
}

void TFormLocationTracker::DetachForm()
{
    if (!FForm)
        return;
    QObject::disconnect(FDestroyedConnection);
    FForm->removeEventFilter(this);
    FForm = nullptr;
}

bool TFormLocationTracker::IsFormVisible() const
{
    return FForm && FForm->isVisible();
}

// Until a state change has been seen, an enlarged window has only its state recorded, not its
// restored bounds.
void TFormLocationTracker::Store()
{
    if (FForm)
        CaptureFormLocation(FLocation, FForm, FWindowStateChanged);
}

bool TFormLocationTracker::Restore()
{
    return FForm && RestoreFormLocation(FLocation, FForm, FKeepOnDesktop);
}

QString TFormLocationTracker::AsString()
{
    if (IsFormVisible())
        Store();
    return FLocation.AsString();
}

void TFormLocationTracker::SetAsString(const QString& S)
{
    FLocation.SetAsString(S);
    // For a hidden window the placement waits in FLocation until the Show event applies it.
    if (IsFormVisible())
        Restore();
}

void TFormLocationTracker::FormWindowStateChange(QWidget*)
{
    // Stays set until another window is attached or this one is destroyed. The state that Restore
    // sets on the window arrives here as well.
    FWindowStateChanged = true;
}

void TFormLocationTracker::FormClose(QWidget*)
{
    // The filter runs before the window handles the event, so this records the placement even if
    // the window then refuses to close.
    Store();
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
    // The window is part way through its destructor: forget it without calling into it.
    QObject::disconnect(FDestroyedConnection);
    FForm = nullptr;
    FWindowStateChanged = false;
}

bool TFormLocationTracker::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FForm) {
        switch (Event->type()) {
        case QEvent::WindowStateChange:
            FormWindowStateChange(FForm);
            break;
        case QEvent::Close:
            FormClose(FForm);
            break;
        case QEvent::Show:
        case QEvent::Hide:
            // Spontaneous ones come from minimizing and restoring, which change no visibility.
            if (!Event->spontaneous())
                FormVisibleChanged(FForm);
            break;
        default:
            break;
        }
    }
    // The events are only observed; returning true would keep them from the window.
    return false;
}
