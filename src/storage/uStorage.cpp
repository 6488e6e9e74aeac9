// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uStorage.h"

#include "base/uConfig.h"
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
#endif

namespace {
QString FStorageFolder;
QString FSettingsFileName;

// Token and variable positions are counted in the UTF-8 bytes of the template, so the search
// start rules work on the same units as the text they describe.
QByteArray Reversed(QByteArrayView Bytes)
{
    QByteArray Result(Bytes.size(), Qt::Uninitialized);
    std::reverse_copy(Bytes.begin(), Bytes.end(), Result.begin());
    return Result;
}
} // namespace

bool InitializeStorage(const QString& StorageFileName, const QString& VendorName, const QString& ApplicationName)
{
    FStorageFolder.clear();
    const QString StorageFile = DataFolder() + StorageFileName;
    const bool Found = QFileInfo::exists(StorageFile);
    if (Found) {
        // The whole content is the template, line breaks included; unreadable counts as empty.
        QByteArray Bytes;
        if (ReadFileBytes(StorageFile, Bytes))
            FStorageFolder = DecodeText(Bytes);
    }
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
    if (QCoreApplication::instance())
        Folder = QCoreApplication::applicationDirPath();
#ifdef Q_OS_LINUX
    else
        Folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
#endif
    return IncludeTrailingPathDelimiter(QDir::toNativeSeparators(Folder));
}

QString DataFolder()
{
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
    if (FSettingsFileName.isEmpty())
        FSettingsFileName = StorageFolder() + QLatin1String(Config::SettingsFileTitle);
    return FSettingsFileName;
}

QString ExpandStorageToken(const QString& Token, const QString& VendorName, const QString& ApplicationName)
{
    if (Token == QLatin1String("#ALL#") || Token == QLatin1String("#USER#")) {
        const QString Folder = Token == QLatin1String("#ALL#") ? PublicDocumentsFolder() : UserDocumentsFolder();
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
    return QString();
}

QString ExpandStorageTokens(const QString& Template, const QString& VendorName, const QString& ApplicationName)
{
    // The search start may lag behind the token just handled, but nothing left of a handled token
    // changes again and no "#" lies between the start and it. So the text is kept as a gap
    // buffer (Done, then the rest reversed) whose gap only moves right: linear in the length.
    const QByteArray Utf8 = Template.toUtf8();
    QByteArray Done;
    Done.reserve(Utf8.size());
    QByteArray Rest = Reversed(Utf8);
    const auto At = [&Rest](qsizetype I) { return Rest[Rest.size() - 1 - I]; }; // I counts from the gap
    qsizetype Start = 0;
    for (;;) {
        qsizetype P = std::max<qsizetype>(Start - Done.size(), 0);
        while (P < Rest.size() && At(P) != '#')
            ++P;
        qsizetype Q = P + 1;
        while (Q < Rest.size() && At(Q) != '#')
            ++Q;
        if (Q >= Rest.size())
            break;
        for (qsizetype I = 0; I < P; ++I)
            Done += At(I);
        Rest.chop(P);
        const qsizetype Length = Q - P + 1;
        const QByteArray Token = Reversed(QByteArrayView(Rest).last(Length));
        const QByteArray Value = ExpandStorageToken(QString::fromUtf8(Token), VendorName, ApplicationName).toUtf8();
        if (Value.isEmpty()) {
            Start += Length;
        } else {
            Rest.chop(Length);
            Rest += Reversed(Value);
            Start += Value.size();
        }
    }
    Done += Reversed(Rest);
    return QString::fromUtf8(Done);
}

QString ExpandEnvironmentVariables(const QString& Template)
{
    // After a replacement the search goes on right after the inserted value, so one forward pass
    // over the template does it.
    const QByteArray Source = Template.toUtf8();
    QByteArray Result;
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
        if (!Value.isEmpty()) {
            Result += QByteArrayView(Source).sliced(Copied, A - Copied);
            Result += Value;
            Copied = B + 1;
        }
        A = Source.indexOf('%', B + 1);
    }
    Result += QByteArrayView(Source).sliced(Copied);
    return QString::fromUtf8(Result);
}

bool FindDelimitedToken(const QString& Text, const QString& Delimiter, qsizetype Start, qsizetype& Position,
                        qsizetype& Length)
{
    const qsizetype P = Text.indexOf(Delimiter, Start);
    if (P < 0)
        return false;
    const qsizetype Q = Text.indexOf(Delimiter, P + Delimiter.size());
    if (Q < 0)
        return false;
    Position = P;
    Length = Q + Delimiter.size() - P;
    return true;
}

QString AppendPathParts(const QString& Base, const QStringList& Parts)
{
    QString Result = Base;
    if (!Result.isEmpty())
        Result = IncludeTrailingPathDelimiter(Result);
    for (const QString& Part : Parts)
        if (!Part.isEmpty())
            Result += IncludeTrailingPathDelimiter(Part);
    return Result;
}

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
        Folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    case 40:
        Folder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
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
    const QString Folder = GetSpecialFolder(CSIDL);
    return Folder.isEmpty() ? Folder : IncludeTrailingPathDelimiter(Folder);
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
    if (QDir::isAbsolutePath(Configured))
        return IncludeTrailingPathDelimiter(QDir::toNativeSeparators(Configured));
    const QString Profile = UserProfileFolder();
    return Profile.isEmpty() ? Profile : AppendPathParts(Profile, {QStringLiteral(".config")});
}
