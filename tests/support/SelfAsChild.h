// SPDX-License-Identifier: GPL-3.0-or-later
// Test programs that run themselves again as a child process, often as an unprivileged user:
// root reads and writes any file, so permission cases need someone who cannot.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct TChildResult
{
    // -1 when the child crashed or was killed for running over a minute.
    int ExitCode = -1;
    QString Output;
    QString Errors;
};

enum class EChildUser
{
    Caller,
    // The user nobody when this run is root's; any other user already is unprivileged.
    Unprivileged,
};

// Runs this test program again as "PROGRAM --child ARGUMENTS..." and waits for its end, a minute
// at most.
TChildResult RunChild(const QStringList& Arguments, EChildUser User);

// The arguments after "--child" when this process was started as such a child.
std::optional<QStringList> ChildArguments(int argc, char** argv);

// The command line that runs what follows it as the user and group nobody.
QStringList AsUnprivileged();

// False only for a root run without setpriv, which could not become unprivileged.
bool CanRunUnprivileged();

// Writes the file (making the folders it needs) and, in a root run, gives it and its folder to the
// user an Unprivileged child runs as, so that the child owns both and may write them. False on
// any failure.
bool PrepareUnprivilegedFile(const QString& FileName, const QByteArray& Content);

#define SKIP_UNLESS_UNPRIVILEGED_CHILD()                                                                               \
    do {                                                                                                               \
        if (!CanRunUnprivileged())                                                                                     \
            QSKIP("Running as root and setpriv is not installed: cannot run the case as an unprivileged user");        \
    } while (false)
