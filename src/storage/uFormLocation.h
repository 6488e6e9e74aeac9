// SPDX-License-Identifier: GPL-3.0-or-later
// The remembered placement of a window (position, size, maximized state) with its text form. The
// tracker that records it from a window and applies it to one is in the window library
// (ui/uFormLocationTracker.h).
#pragma once

#include <QString>

class TFormLocation
{
public:
    TFormLocation() { Clear(); }

    void Clear();
    // "1" or "0" for Remember; when Valid, followed by Left, Top, Width, Height, WindowState.
    QString AsString() const;
    void SetAsString(const QString& S);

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
