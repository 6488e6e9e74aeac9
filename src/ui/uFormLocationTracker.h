// SPDX-License-Identifier: GPL-3.0-or-later
// A window's placement read from it and applied to it, and the tracker that records the placement
// when the window is closed or hidden and applies it when the window is shown.
#pragma once

#include "storage/uFormLocation.h"

#include <QMetaObject>
#include <QObject>

class QWidget;

// Records the window's state into Location; its bounds only when it is normal, or its restored
// bounds when UseRestoredBounds.
void CaptureFormLocation(TFormLocation& Location, const QWidget* Window, bool UseRestoredBounds);
// Applies a placement that is Valid and to Remember; false when nothing was applied.
bool RestoreFormLocation(const TFormLocation& Location, QWidget* Window, bool Fit);
// Moves and shrinks the window into the rectangle that bounds all screens.
void FitToDesktop(QWidget* Window);

// Ties a placement it does not own (such as the one of Settings) to a window, through an event
// filter (close, show, hide, state change) and the window's destroyed signal; detaches safely
// whichever of the two is destroyed first.
class TFormLocationTracker : public QObject
{
public:
    explicit TFormLocationTracker(TFormLocation& Location, QWidget* Window = nullptr);
    ~TFormLocationTracker() override;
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

    // Window event handlers.
    void FormWindowStateChange(QWidget* Sender);
    void FormClose(QWidget* Sender);
    void FormVisibleChanged(QWidget* Sender);
    void FormBeforeDestruction(QObject* Sender);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void DetachForm();
    bool IsFormVisible() const;

    TFormLocation& FLocation;
    QWidget* FForm = nullptr;
    bool FKeepOnDesktop = true;
    bool FWindowStateChanged = false;
    QMetaObject::Connection FDestroyedConnection;
};
