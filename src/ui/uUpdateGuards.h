// SPDX-License-Identifier: GPL-3.0-or-later
// Scope guards for long list operations: the busy cursor and one redraw of a widget. Both are
// undone on every path out of the scope, also when an error passes.
#pragma once

class QWidget;

// The screen-wide busy cursor while it lives.
class TBusyCursor
{
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// Widget (and its children) is not redrawn while the bracket lives, and once when it ends.
class TUpdateBracket
{
public:
    explicit TUpdateBracket(QWidget* Widget);
    ~TUpdateBracket();
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
    QWidget* FWidget;
    bool FWasEnabled;
};
