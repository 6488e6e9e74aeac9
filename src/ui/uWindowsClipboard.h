// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: the registered clipboard formats that keep a password out of the clipboard
// history, the cloud clipboard and clipboard monitors. They are offered by a converter of Qt's
// Windows clipboard, so they arrive in the same clipboard change as the text itself: a history
// that looks at the clipboard once it changes never sees the text without them.
#pragma once

// Makes the running application's clipboard offer the formats with every secret mime data
// (IsSecretMimeData); once per application object, later calls do nothing.
void OfferWindowsSecretFormats();
