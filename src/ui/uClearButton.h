// SPDX-License-Identifier: GPL-3.0-or-later
// One-line fields with a clear button that shows while they hold text: the button's room is theirs
// from the start, so the layout never changes as the first character comes or the last one goes.
#pragma once

class QLineEdit;

// Gives Edit one width, with or without its clear button showing: the width it was designed with
// plus the button's room, or more where TextWidth pixels of text must show whole beside the button.
// The layout no longer follows Edit's size hint, which grows while the button shows.
void KeepRoomForClearButton(QLineEdit* Edit, int TextWidth = 0);
