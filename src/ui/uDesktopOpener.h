// SPDX-License-Identifier: GPL-3.0-or-later
// Links and files opened through the desktop's opener program, xdg-open, with its answer heard.
// Outside Windows and macOS, Qt starts xdg-open and returns before it knows the outcome, so a link
// that nothing on the desktop can open ("no method available") failed without a word.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class TDesktopOpener : public QObject
{
    Q_OBJECT

public:
    // Takes over web, mail and file links of ShellOpen where Qt would hand them to xdg-open and
    // xdg-open is installed; elsewhere (Windows, macOS, a sandbox with its portal) does nothing.
    static void Install();

    // The opener program: xdg-open from PATH, empty when there is none.
    static QString OpenerProgram();

public Q_SLOTS:
    // Runs the opener for Url; when it ends with a failure, or cannot start, a warning names the link.
    void Open(const QUrl& Url);

private:
    using QObject::QObject;
};
