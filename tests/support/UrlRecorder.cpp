// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/UrlRecorder.h"

#include <QDesktopServices>

// Registers itself with QDesktopServices for each scheme, so opened URLs arrive in Open by its
// slot name, until the destructor unregisters the same schemes.
TUrlRecorder::TUrlRecorder(const QStringList& Schemes) : FSchemes(Schemes)
{
    for (const QString& Scheme : FSchemes)
        QDesktopServices::setUrlHandler(Scheme, this, "Open");
}

TUrlRecorder::~TUrlRecorder()
{
    for (const QString& Scheme : FSchemes)
        QDesktopServices::unsetUrlHandler(Scheme);
}

void TUrlRecorder::Open(const QUrl& Url)
{
    Urls.append(Url);
}
