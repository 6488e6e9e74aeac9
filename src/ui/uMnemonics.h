// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard access to the menus: mnemonics for menus whose items are data rather than translated
// texts (the Language menu lists whatever catalogues are installed), and F10 for the menu bar.
#pragma once

class QMenu;
class QMenuBar;

// Gives each item of Menu that has no mnemonic the first letter of its text that no other item
// of Menu uses, preferring the first letters of words; an item without a free letter keeps none.
void AddMissingMnemonics(QMenu* Menu);

// F10 anywhere in the menu bar's window opens its first menu, as in most desktop programs.
void OpenMenuBarWithF10(QMenuBar* MenuBar);
