// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes and the top-level error guard: every handler runs through RunGuarded, so an
// error shows an error box instead of crossing the event loop. Tests and the headless batch
// mode divert messages through one seam.
#pragma once

#include <QString>
#include <functional>

class QWidget;

enum class TMessageKind
{
    Information,
    Warning,
    Error
};

// Shows a message box with one OK button (or hands it to the installed sink).
void ShowMessage(TMessageKind Kind, const QString& Text, QWidget* Parent = nullptr);

// While a sink is installed, messages go to it instead of a box. Returns the previous sink.
using TMessageSink = std::function<void(TMessageKind Kind, const QString& Text)>;
TMessageSink SetMessageSink(TMessageSink Sink);

// Runs Handler; an EVornakError or std::exception leaving it is shown as an error message.
// Returns false when it caught one.
bool RunGuarded(const std::function<void()>& Handler, QWidget* Parent = nullptr);
