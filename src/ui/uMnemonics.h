// SPDX-License-Identifier: GPL-3.0-or-later
// Mnemonics for menus whose items are data rather than translated texts (the Language menu lists
// whatever catalogues are installed): every item without one gets the first free letter.
#pragma once

class QMenu;

// Gives each item of Menu that has no mnemonic the first letter of its text that no other item
// of Menu uses, preferring the first letters of words; an item without a free letter keeps none.
void AddMissingMnemonics(QMenu* Menu);
