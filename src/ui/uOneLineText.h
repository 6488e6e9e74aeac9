// SPDX-License-Identifier: GPL-3.0-or-later
// One-line fields that never hold a line break: whatever is typed, pasted, dropped or set loses
// every character that ends a line (LF, VT, FF, CR, NEL, U+2028, U+2029), so a value stays one line of
// Settings.ini and one piece of a password.
#pragma once

class QComboBox;
class QLineEdit;

// From now on the field strips line breaks from every change of its text.
void KeepOnOneLine(QLineEdit* Edit);
void KeepOnOneLine(QComboBox* Box);
