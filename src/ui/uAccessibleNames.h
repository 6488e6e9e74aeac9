// SPDX-License-Identifier: GPL-3.0-or-later
// Names for screen readers where Qt finds none or a wrong one, taken from the window's own
// translated texts, so they exist in every language.
#pragma once

#include <QString>

class QWidget;

// A label's text as a name: without its mnemonic marker and its closing colon.
QString NameFromLabel(const QString& LabelText);

// Every control of Window that a label names (its buddy) is called by the label's text; a check
// box whose own text is a sample (" abcdef...") keeps that as its description. A control still
// without a name or a text, such as an icon button, is called by its tool tip. Names set before
// stay.
void NameControlsForScreenReaders(QWidget* Window);
