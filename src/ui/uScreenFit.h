// SPDX-License-Identifier: GPL-3.0-or-later
// No window of the program is larger than the screen it opens on: a window that would be (a long
// message, large fonts, a small screen) is made smaller and moved inside the screen's free area.
#pragma once

class QWidget;

// Makes Window, its frame included, no larger than the free area of its screen, and moves it
// inside that area.
void FitOnScreen(QWidget* Window);

// From now on every window and dialog of the application is fitted when it shows or grows, also
// the message boxes, which size themselves while they show. Called again, it changes nothing.
void KeepWindowsOnScreen();
