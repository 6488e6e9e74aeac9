// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of a fixed-size dialog: a title and a close button, nothing to maximise or minimise.
#pragma once

class QDialog;

void UseFixedDialogFrame(QDialog* Dialog);
