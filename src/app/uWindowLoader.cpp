// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uWindowLoader.h"

#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "base/uRunningProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {
// Loads the window library at run time and hands out its entry table. WindowEntries gets the
// process's one QLibrary from WindowLibrary, which on the first call tries two places relative to
// ExecutableFolder. It then resolves the exported function, calls it and checks the table's
// version before returning a reference. Each failure on the way is thrown as an EVornakError with
// one of the two messages here.
TResourceString sWindowLibraryMissing("ubatch.swindowlibrarymissing",
                                      "The window library of Vornak cannot be loaded: %s");
TResourceString sWindowLibraryVersion("ubatch.swindowlibraryversion",
                                      "The window library of Vornak \"%s\" belongs to another version of the "
                                      "program (its entry table is version %s, this program needs %s).");

// Without an application object (the clipboard holder starts before one) the executable's folder
// comes from the kernel's link to it.
QString ExecutableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(RunningProgramFile()).absolutePath();
}

QLibrary& WindowLibrary()
{
    // Static, so one successful load serves the whole process. A failed attempt leaves nothing
    // loaded, and the next call tries both places again.
    static QLibrary Library;
    if (Library.isLoaded())
        return Library;
    const QDir Folder(ExecutableFolder());
    QString Error;
    // QLibrary adds the platform's prefix and suffix (libvornak-window.so, vornak-window.dll).
    for (const QString& Candidate :
         {Folder.filePath(QStringLiteral("vornak-window")),
          Folder.filePath(QStringLiteral(VORNAK_LIBRARY_DIR_FROM_BIN "/vornak-window"))}) {
        Library.setFileName(Candidate);
        if (Library.load())
            return Library;
        // Only the first candidate's error is kept, so the message speaks of the file beside the
        // executable even when both loads failed.
        if (Error.isEmpty())
            Error = Library.errorString();
    }
    throw EVornakError(FormatMessage(sWindowLibraryMissing.Text(), {Error}));
}
} // namespace

const TWindowEntries& WindowEntries()
{
    QLibrary& Library = WindowLibrary();
    const auto GetEntries = reinterpret_cast<TGetWindowEntries>(Library.resolve(WindowEntriesSymbol));
    if (!GetEntries)
        throw EVornakError(FormatMessage(sWindowLibraryMissing.Text(), {Library.errorString()}));
    const TWindowEntries* Entries = GetEntries();
    // The version has to be compared before any other member is used, because a table of another
    // version may be laid out differently.
    if (Entries->Version != WindowEntriesVersion)
        throw EVornakError(FormatMessage(sWindowLibraryVersion.Text(),
                                         {QDir::toNativeSeparators(Library.fileName()),
                                          QString::number(Entries->Version), QString::number(WindowEntriesVersion)}));
    return *Entries;
}
