// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uStorage.h"

#include "base/uConfig.h"
#include "base/uRunningProgram.h"
#include "base/uTextFile.h"
#include "base/uTextUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#ifdef Q_OS_WIN
#include <QOperatingSystemVersion>

#include <windows.h>

#include <shlobj.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace {
// Finds the folder that holds the program's kept files and builds paths in it. InitializeStorage
// reads an optional template from the data folder, expands its "#" tokens and then its "%"
// variables, falls back to the program folder and keeps the result for StorageFolder. It must run
// before the first call of SettingsFileName, which remembers its path. The folder helpers give an
// empty string for a folder that is not available, and the token expansion then leaves the token
// as written.
QString FStorageFolder;
QString FSettingsFileName;
} // namespace

bool InitializeStorage(const QString& StorageFileName, const QString& VendorName, const QString& ApplicationName)
{
    // Cleared first, so that a repeated call without a template file does not keep the earlier
    // folder.
    FStorageFolder.clear();
    const QString StorageFile = DataFolder() + StorageFileName;
    const bool Found = QFileInfo::exists(StorageFile);
    if (Found) {
        // The whole content is the template, line breaks included; unreadable counts as empty.
        QByteArray Bytes;
        if (ReadFileBytes(StorageFile, Bytes))
            FStorageFolder = DecodeText(Bytes);
    }
    // Tokens go before variables: a "%NAME%" brought in by a token's value is still expanded
    // below, while a "#" token inside a variable's value stays as text.
    if (!FStorageFolder.isEmpty())
        FStorageFolder = ExpandStorageTokens(FStorageFolder, VendorName, ApplicationName);
    if (!FStorageFolder.isEmpty())
        FStorageFolder = ExpandEnvironmentVariables(FStorageFolder);
    if (FStorageFolder.isEmpty())
        FStorageFolder = ProgramFolder();
    FStorageFolder = IncludeTrailingPathDelimiter(FStorageFolder);
    return Found;
}

QString StorageFolder()
{
    return FStorageFolder;
}

QString ProgramFolder()
{
    QString Folder;
    // Qt knows the program's folder once the application object exists; for earlier calls the path
    // of the running executable is used.
    if (QCoreApplication::instance())
        Folder = QCoreApplication::applicationDirPath();
    else if (const QString File = RunningProgramFile(); !File.isEmpty())
        Folder = QFileInfo(File).absolutePath();
    return IncludeTrailingPathDelimiter(QDir::toNativeSeparators(Folder));
}

QString DataFolder()
{
    // A "Words" folder beside the executable wins over the installed layout.
    const QString Program = ProgramFolder();
    if (QFileInfo(Program + QLatin1String("Words")).isDir())
        return Program;
    // The install puts the executable in <prefix>/bin and the data in <prefix>/share/vornak, so
    // an unpacked package works from any prefix.
    const QString Installed = QDir::cleanPath(Program + QLatin1String("../share/vornak"));
    if (QFileInfo(Installed).isDir())
        return IncludeTrailingPathDelimiter(QDir::toNativeSeparators(Installed));
    return Program;
}

QString SettingsFileName()
{
    // The first call fixes the path; a later InitializeStorage does not change it.
    if (FSettingsFileName.isEmpty())
        FSettingsFileName = StorageFolder() + QLatin1String(Config::SettingsFileTitle);
    return FSettingsFileName;
}

QString ExpandStorageToken(const QString& Token, const QString& VendorName, const QString& ApplicationName)
{
    if (Token == QLatin1String("#ALL#") || Token == QLatin1String("#USER#")) {
        const QString Folder = Token == QLatin1String("#ALL#") ? PublicDocumentsFolder() : UserDocumentsFolder();
        // Without a base folder the result is empty, since the vendor and application names alone
        // would make a relative path.
        return Folder.isEmpty() ? QString() : AppendPathParts(Folder, {VendorName, ApplicationName});
    }
    if (Token == QLatin1String("#PUBLICDOCUMENTS#"))
        return PublicDocumentsFolder();
    if (Token == QLatin1String("#USERDOCUMENTS#"))
        return UserDocumentsFolder();
    if (Token == QLatin1String("#USERPROFILE#"))
        return UserProfileFolder();
    if (Token == QLatin1String("#XDGCONFIG#"))
        return XdgConfigFolder();
    if (Token == QLatin1String("#WORKINGDIR#"))
        return QDir::toNativeSeparators(QDir::currentPath());
    if (Token == QLatin1String("#APPDIR#"))
        return ProgramFolder();
    if (Token == QLatin1String("#APPVENDOR#"))
        return VendorName;
    if (Token == QLatin1String("#APPNAME#"))
        return ApplicationName;
    // An unknown token gives an empty value, which the caller takes as "leave it in the text".
    return QString();
}

QString ExpandStorageTokens(const QString& Template, const QString& VendorName, const QString& ApplicationName)
{
    // The search start may lag behind the token just handled, but nothing left of a handled token
    // changes again and no "#" lies between the start and it. So the text is kept as Done followed
    // by the rest, Rest from Gap on; a value goes into the room before the rest, which grows to at
    // least the rest's size whenever it runs out: linear in the length of the result.
    QByteArray Done;
    // All positions and sizes below count UTF-8 bytes. A "#" byte cannot be part of a longer
    // character, so cutting there splits none.
    QByteArray Rest = Template.toUtf8();
    qsizetype Gap = 0;
    qsizetype Start = 0;
    qsizetype Position = 0;
    qsizetype Length = 0;
    // Start counts from the beginning of the whole text and Position from Gap, hence the
    // subtraction of what Done already holds. It is held at 0 where Start lags behind Done.
    while (FindDelimitedToken(QByteArrayView(Rest).sliced(Gap), "#", std::max<qsizetype>(Start - Done.size(), 0),
                              Position, Length)) {
        Done += QByteArrayView(Rest).sliced(Gap, Position);
        Gap += Position;
        const QByteArrayView Token = QByteArrayView(Rest).sliced(Gap, Length);
        // Token is a view into Rest, so it has to be used before Rest is written to or replaced.
        const QByteArray Value = ExpandStorageToken(QString::fromUtf8(Token), VendorName, ApplicationName).toUtf8();
        // The token stays in the rest, not yet in Done; moving Start on by its length keeps the
        // loop advancing.
        if (Value.isEmpty()) {
            Start += Length;
            continue;
        }
        Gap += Length;
        // With a 12-byte value, Gap at 9 and 4 bytes remaining, Room is 12: the new buffer has 16
        // bytes, its last 4 the rest.
        if (Value.size() > Gap) {
            const qsizetype Remaining = Rest.size() - Gap;
            const qsizetype Room = std::max(Value.size(), Remaining);
            QByteArray Grown(Room + Remaining, Qt::Uninitialized);
            std::copy(Rest.cbegin() + Gap, Rest.cend(), Grown.begin() + Room);
            Rest = std::move(Grown);
            Gap = Room;
        }
        // The value is laid right before the rest. For "#APPNAME#/x" and the name "Foo", Gap goes
        // from 9 back to 6, "Foo" fills bytes 6 to 8, and the next search starts at byte 3 of the
        // text, just after it.
        Gap -= Value.size();
        std::copy(Value.cbegin(), Value.cend(), Rest.begin() + Gap);
        Start += Value.size();
    }
    Done += QByteArrayView(Rest).sliced(Gap);
    return QString::fromUtf8(Done);
}

QString ExpandEnvironmentVariables(const QString& Template)
{
    // After a replacement the search goes on right after the inserted value, so one forward pass
    // over the template does it.
    const QByteArray Source = Template.toUtf8();
    QByteArray Result;
    // Everything in Source before Copied is already in Result, replaced or as it was.
    qsizetype Copied = 0;
    qsizetype A = Source.indexOf('%');
    while (A >= 0) {
        const qsizetype B = Source.indexOf('%', A + 1);
        if (B < 0)
            break;
        const QByteArray Name = Source.mid(A + 1, B - A - 1);
        QByteArray Value;
        // A name with NUL or "=" cannot be a variable; the platform call would read another one.
        if (!Name.isEmpty() && !Name.contains('\0') && !Name.contains('='))
            Value = qEnvironmentVariable(Name.constData()).toUtf8();
        // An unset or empty variable leaves its "%NAME%" in the text, as Copied does not move. For
        // "%HOME%/x" with HOME set, A is 0, B is 5 and Copied becomes 6, so "/x" follows the
        // value.
        if (!Value.isEmpty()) {
            Result += QByteArrayView(Source).sliced(Copied, A - Copied);
            Result += Value;
            Copied = B + 1;
        }
        // Both signs are used up even without a replacement: in "%X%HOME%" with X unset, the
        // second "%" does not open HOME, and the text stays whole.
        A = Source.indexOf('%', B + 1);
    }
    Result += QByteArrayView(Source).sliced(Copied);
    return QString::fromUtf8(Result);
}

bool FindDelimitedToken(QByteArrayView Text, QByteArrayView Delimiter, qsizetype Start, qsizetype& Position,
                        qsizetype& Length)
{
    const qsizetype P = Text.indexOf(Delimiter, Start);
    if (P < 0)
        return false;
    const qsizetype Q = Text.indexOf(Delimiter, P + Delimiter.size());
    if (Q < 0)
        return false;
    Position = P;
    // The length includes both delimiters: "x#AB#y" gives position 1 and length 4. Position and
    // Length are set just when a token is found.
    Length = Q + Delimiter.size() - P;
    return true;
}

QString AppendPathParts(const QString& Base, const QStringList& Parts)
{
    QString Result = IncludeTrailingPathDelimiterUnlessEmpty(Base);
    for (const QString& Part : Parts)
        Result += IncludeTrailingPathDelimiterUnlessEmpty(Part);
    return Result;
}

#ifndef Q_OS_WIN
namespace {
bool HomeIsAbsolute()
{
    return QDir::isAbsolutePath(qEnvironmentVariable("HOME"));
}

// HOME where it names a folder from the root; else (unset under some service managers and in
// cron, or relative, which would put the settings under whatever folder the run starts in) the
// user database's home folder of the user the program runs as.
QString HomeFolder()
{
    if (HomeIsAbsolute())
        return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    const passwd* User = getpwuid(geteuid());
    const QString Folder = User && User->pw_dir ? QFile::decodeName(User->pw_dir) : QString();
    return QDir::isAbsolutePath(Folder) ? QDir::cleanPath(Folder) : QString();
}
} // namespace
#endif

QString GetSpecialFolder(int CSIDL)
{
#ifdef Q_OS_WIN
    wchar_t Buffer[MAX_PATH + 1] = {};
    if (!SHGetSpecialFolderPathW(nullptr, Buffer, CSIDL, FALSE))
        return QString();
    return QString::fromWCharArray(Buffer);
#else
    QString Folder;
    switch (CSIDL) {
    case 46: // shared documents: macOS has one fixed folder, Linux none
#ifdef Q_OS_MACOS
        Folder = QStringLiteral("/Users/Shared");
#endif
        break;
    case 5:
        if (HomeIsAbsolute())
            Folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        else if (const QString Home = HomeFolder(); !Home.isEmpty())
            Folder = Home + QStringLiteral("/Documents");
        break;
    case 40:
        Folder = HomeFolder();
        break;
    default:
        break;
    }
    return QDir::toNativeSeparators(Folder);
#endif
}

namespace {
QString SpecialFolderWithDelimiter(int CSIDL)
{
#ifdef Q_OS_WIN
    if (QOperatingSystemVersion::current().majorVersion() < 5)
        return QString();
#endif
    // An empty result stays empty instead of becoming a lone delimiter, because callers test for
    // it.
    return IncludeTrailingPathDelimiterUnlessEmpty(GetSpecialFolder(CSIDL));
}
} // namespace

QString PublicDocumentsFolder()
{
    return SpecialFolderWithDelimiter(46);
}

QString UserDocumentsFolder()
{
    return SpecialFolderWithDelimiter(5);
}

QString UserProfileFolder()
{
    return SpecialFolderWithDelimiter(40);
}

QString XdgConfigFolder()
{
    const QString Configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset variable is empty and so not absolute; like a relative path, it leads to ".config"
    // in the user's profile.
    if (QDir::isAbsolutePath(Configured))
        return IncludeTrailingPathDelimiter(QDir::toNativeSeparators(Configured));
    const QString Profile = UserProfileFolder();
    return Profile.isEmpty() ? Profile : AppendPathParts(Profile, {QStringLiteral(".config")});
}
