// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the desktop's opener while it lives, so a test sees what would have been opened
// and no browser, mail program or viewer starts.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

class TUrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Takes the URLs of these schemes until it is destroyed.
    explicit TUrlRecorder(const QStringList& Schemes);
    ~TUrlRecorder() override;

    QList<QUrl> Urls;

public Q_SLOTS:
    void Open(const QUrl& Url);

private:
    const QStringList FSchemes;
};
