// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uWindowsPath.h"

#include "base/uFormat.h"
#include "base/uResourceStrings.h"

#include <QStringList>

// Normalises a name in steps and stops at the first form it refuses: slashes become backslashes, a
// long-path prefix comes off, a stray colon is looked for, and only then are names trimmed. The
// order matters, since the prefix tests know only backslashes and the colon test expects a drive
// at the very start. A refused name leaves Path empty.
TResourceString sDevicePath("uwindowspath.sdevicepath",
                            "This is a device path, not the path of a file: give one such as C:\\Users\\Me\\list.txt.");
TResourceString sDataStream("uwindowspath.sdatastream",
                            "The colon names an alternate data stream, which Vornak does not write: give a file "
                            "name without a colon.");
TResourceString sTrimmedPath("uwindowspath.strimmedpath",
                             "Windows drops trailing dots and spaces from names: the list was written to %s.");

#ifdef Q_OS_WIN
namespace {
// "C:" at the start: the one colon a Windows path may hold.
bool StartsWithDrive(const QString& Path)
{
    // isLetter accepts letters of other scripts too, so the bound of 128 narrows it to A-Z and
    // a-z.
    return Path.size() >= 2 && Path[1] == u':' && Path[0].isLetter() && Path[0].unicode() < 128;
}

// Every name of the path as Windows takes it: trailing dots and spaces dropped, "." and ".."
// left alone, as is a name that would be left empty.
QString TrimNames(const QString& Path, bool& Trimmed)
{
    // Empty parts are kept, so the leading backslashes of \\server\share survive the join.
    QStringList Names = Path.split(u'\\');
    for (QString& Name : Names) {
        if (Name == QLatin1String(".") || Name == QLatin1String(".."))
            continue;
        qsizetype End = Name.size();
        // "a.txt. ." goes from 8 to 5 and becomes "a.txt"; "..." reaches 0 and stays whole.
        while (End > 0 && (Name[End - 1] == u'.' || Name[End - 1] == u' '))
            --End;
        if (End > 0 && End < Name.size()) {
            Name.truncate(End);
            Trimmed = true;
        }
    }
    return Names.join(u'\\');
}
} // namespace

TWindowsPath WindowsPathForWriting(const QString& FileName)
{
    TWindowsPath Result;
    QString Path = FileName;
    Path.replace(u'/', u'\\');
    if (Path.startsWith(QLatin1String("\\\\?\\UNC\\"), Qt::CaseInsensitive)) {
        Path = QLatin1String("\\\\") + Path.mid(8);
    } else if (Path.startsWith(QLatin1String("\\\\?\\"))) {
        Path = Path.mid(4);
        // \\?\GLOBALROOT\..., \\?\Volume{...}\...: no drive, a device.
        if (!StartsWithDrive(Path)) {
            Result.Refusal = sDevicePath.Text();
            return Result;
        }
    } else if (Path.startsWith(QLatin1String("\\\\.\\"))) {
        Result.Refusal = sDevicePath.Text();
        return Result;
    }
    // In "C:\a.txt:b" the search starts past the drive's colon and finds the one at 8.
    if (Path.indexOf(u':', StartsWithDrive(Path) ? 2 : 0) >= 0) {
        Result.Refusal = sDataStream.Text();
        return Result;
    }
    Result.Path = TrimNames(Path, Result.Trimmed);
    return Result;
}
#else
TWindowsPath WindowsPathForWriting(const QString& FileName)
{
    // Neither refused nor trimmed, so callers need no platform check.
    return TWindowsPath{FileName, QString(), false};
}
#endif

QString TrimmedPathNote(const QString& Path)
{
    return FormatMessage(sTrimmedPath.Text(), {Path});
}
