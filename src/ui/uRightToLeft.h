// SPDX-License-Identifier: GPL-3.0-or-later
// The window's reading direction at start-up, and two repairs that a right-to-left layout needs
// beyond Qt's own mirroring.
#pragma once

#include <QStringList>
#include <Qt>
#include <optional>

class QAbstractButton;
class QPushButton;

// The direction the windows take: right to left when the command line holds Qt's -reverse (or
// --reverse), which a direction worked out from the language must not undo; else Language's.
std::optional<Qt::LayoutDirection> WindowLayoutDirection(const QStringList& Arguments,
                                                         std::optional<Qt::LayoutDirection> Language);

// A button with an icon and a text draws them side by side in the middle, mirrored. Qt's style
// gives the text an alignment that is already mirrored and the painter mirrors it again, which
// pushes the text to the far edge; this button's style takes the alignment as given.
void KeepIconBesideText(QPushButton* Button);

// A text of left-to-right samples (" abcdef...", " 1, i, I, l, 0, o, O") keeps its order: read
// right to left, its blanks, commas and dots would move to the other end. The text stays as it is.
void ShowTextLeftToRight(QAbstractButton* Button);
