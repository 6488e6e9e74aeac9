// SPDX-License-Identifier: GPL-3.0-or-later
// The remembered placement of a window (position, size, maximized state) with its text form, and
// the tracker that records it when the window is closed or hidden and applies it when it is shown.
#pragma once

#include <QMetaObject>
#include <QString>
#include <memory>

class QObject;
class QWidget;

class TFormLocation
{
public:
    TFormLocation() { Clear(); }

    void Clear();
    // "1" or "0" for Remember; when Valid, followed by Left, Top, Width, Height, WindowState.
    QString AsString() const;
    void SetAsString(const QString& S);
    // Records the window's state; its bounds only when it is normal, or its restored bounds
    // when UseRestoredBounds.
    void Capture(const QWidget* Window, bool UseRestoredBounds);
    // Applies a placement that is Valid and to Remember; false when nothing was applied.
    bool Restore(QWidget* Window, bool Fit) const;
    // Moves and shrinks the window into the rectangle that bounds all screens.
    void FitToDesktop(QWidget* Window) const;

    qint32 Left;
    qint32 Top;
    qint32 Width;
    qint32 Height;
    // As the toolkit numbers it: 0 normal, 1 minimized, 2 maximized, 3 full screen.
    qint32 WindowState;
    bool Remember;
    bool Valid;
    const QString Delimiter = QStringLiteral(",");
};

// Window state numbers of the placement text.
enum : qint32
{
    wsNormal = 0,
    wsMinimized = 1,
    wsMaximized = 2,
    wsFullScreen = 3
};

// Ties a TFormLocation to a window through an event filter (close, show, hide, state change) and
// the window's destroyed signal. Needs no application object until a window is attached, and
// detaches safely whichever of the two is destroyed first.
//
// Split by topic: the placement and its text live in the core library (Settings reads and writes
// them in every run, batch runs included); attaching a window, the event filter and the calls into
// the window live with the widgets in the window library (uFormLocationWindow.cpp), which the core
// reaches only through TWindowSide.
class TFormLocationTracker
{
public:
    TFormLocationTracker();
    explicit TFormLocationTracker(QWidget* Window);
    virtual ~TFormLocationTracker();
    TFormLocationTracker(const TFormLocationTracker&) = delete;
    TFormLocationTracker& operator=(const TFormLocationTracker&) = delete;

    QWidget* Form() const { return FForm; }
    TFormLocation& Location() { return FLocation; }
    const TFormLocation& Location() const { return FLocation; }
    bool KeepOnDesktop() const { return FKeepOnDesktop; }
    bool WindowStateChanged() const { return FWindowStateChanged; }

    void SetForm(QWidget* Window);
    void Store();
    bool Restore();
    // Records the placement first when the window is visible.
    QString AsString();
    // Applies the new placement at once when the window is visible.
    void SetAsString(const QString& S);
    bool Remember() const { return FLocation.Remember; }
    void SetRemember(bool Value) { FLocation.Remember = Value; }
    void Clear() { FLocation.Clear(); }

    // Window event handlers.
    void FormWindowStateChange(QWidget* Sender);
    void FormClose(QWidget* Sender);
    void FormVisibleChanged(QWidget* Sender);
    void FormBeforeDestruction(QObject* Sender);

private:
    // What the tracker asks of its window; made by SetForm.
    class TWindowFilter;
    class TWindowSide
    {
    public:
        virtual ~TWindowSide() = default;
        virtual bool IsVisible() const = 0;
        virtual void Capture(TFormLocation& Location, bool UseRestoredBounds) const = 0;
        virtual bool Restore(const TFormLocation& Location, bool Fit) const = 0;
        // Takes the event filter off the window (not called for a window being destroyed).
        virtual void Detach() = 0;
    };

    void DetachForm();

    QWidget* FForm = nullptr;
    TFormLocation FLocation;
    bool FKeepOnDesktop = true;
    bool FWindowStateChanged = false;
    // Exists only while a window is attached, so no QObject is made before the application.
    std::unique_ptr<TWindowSide> FWindowSide;
    QMetaObject::Connection FDestroyedConnection;
};
