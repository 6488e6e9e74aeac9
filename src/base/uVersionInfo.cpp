// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uVersionInfo.h"

#include "base/uBuildConfig.h"

#include <optional>

#ifdef Q_OS_WIN
#include "base/uRunningProgram.h"

#include <string>
#include <vector>
#include <windows.h>
#endif

namespace {
// Supplies the program's version text and release date from one record that lives for the whole
// run. The date is parsed when the record is first used; the version stays unset until it is first
// asked for, then is loaded and kept. On Windows loading prefers the executable's own resource and
// falls back to the build's constants, which other platforms use directly. An override writes into
// the same record, so later calls report it without loading.
constexpr bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

// Text must hold Count digits, since nothing is checked here; IsIsoDate calls it only after its
// loop has proved them. "07" gives 0 * 10 + 0 = 0, then 0 * 10 + 7 = 7.
constexpr int Number(const char* Text, int Count)
{
    int Result = 0;
    for (int I = 0; I < Count; ++I)
        Result = Result * 10 + (Text[I] - '0');
    return Result;
}

// A mistyped release date would otherwise show up only in the About dialog of a shipped build.
constexpr bool IsIsoDate(const char* Text)
{
    // A text that is too short fails at its terminator, which is neither dash nor digit, so
    // nothing beyond it is read and Text[10] is reached only after ten matching characters.
    for (int I = 0; I < 10; ++I) {
        const bool Dash = I == 4 || I == 7;
        if (Dash ? Text[I] != '-' : !IsDigit(Text[I]))
            return false;
    }
    const int Month = Number(Text + 5, 2);
    const int Day = Number(Text + 8, 2);
    return Text[10] == '\0' && Month >= 1 && Month <= 12 && Day >= 1 && Day <= 31;
}
static_assert(IsIsoDate(VORNAK_RELEASE_DATE), "VORNAK_RELEASE_DATE must be a date written YYYY-MM-DD");

struct TRemembered
{
    // Empty means not yet loaded, which a version of all zeros could not express.
    std::optional<TFileVersion> Version;
    QDate Date = QDate::fromString(QStringLiteral(VORNAK_RELEASE_DATE), Qt::ISODate);
};

TRemembered& Remembered()
{
    static TRemembered Instance;
    return Instance;
}

#ifdef Q_OS_WIN
// The fixed part of the running executable's VERSIONINFO resource, if it has one.
std::optional<TFileVersion> ReadVersionResource()
{
    const std::wstring Path = RunningProgramFile().toStdWString();
    DWORD Ignored = 0;
    const DWORD Size = Path.empty() ? 0 : GetFileVersionInfoSizeW(Path.c_str(), &Ignored);
    if (Size == 0)
        return std::nullopt;
    std::vector<std::byte> Data(Size);
    if (!GetFileVersionInfoW(Path.c_str(), 0, Size, Data.data()))
        return std::nullopt;
    // VerQueryValueW points this into Data, so the numbers are copied out before Data is
    // destroyed.
    VS_FIXEDFILEINFO* Fixed = nullptr;
    UINT FixedSize = 0;
    if (!VerQueryValueW(Data.data(), L"\\", reinterpret_cast<void**>(&Fixed), &FixedSize) ||
        FixedSize < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    // Each 32-bit half packs two numbers, the high word first: 0x00010004 is major 1, minor 4.
    return TFileVersion{HIWORD(Fixed->dwFileVersionMS), LOWORD(Fixed->dwFileVersionMS),
                        HIWORD(Fixed->dwFileVersionLS), LOWORD(Fixed->dwFileVersionLS)};
}
#endif
} // namespace

TVersionInfo::TVersionInfo() = default;
TVersionInfo::~TVersionInfo() = default;

void TVersionInfo::Load()
{
#ifdef Q_OS_WIN
    // The resource is what Explorer shows; the built-in numbers stand in for an executable without one.
    if (const std::optional<TFileVersion> Resource = ReadVersionResource()) {
        FFileVersion = *Resource;
        return;
    }
#endif
    FFileVersion = {VORNAK_VERSION_MAJOR, VORNAK_VERSION_MINOR, VORNAK_VERSION_RELEASE, VORNAK_VERSION_BUILD};
}

QString FormatVersion(const TFileVersion& Version)
{
    QString Result = QString::number(Version.Major) + u'.' + QString::number(Version.Minor);
    if (Version.Release != 0 || Version.Build != 0)
        Result += u'.' + QString::number(Version.Release);
    if (Version.Build != 0)
        Result += u'.' + QString::number(Version.Build) + QStringLiteral(" Beta");
    return Result;
}

QString GetVersionString()
{
    // A reference, so the assignment below fills the shared record and later calls skip the
    // loading.
    std::optional<TFileVersion>& Version = Remembered().Version;
    if (!Version) {
        TVersionInfo Info;
        Info.Load();
        Version = Info.FixedInfo();
    }
    return FormatVersion(*Version);
}

QDate ReleaseDate()
{
    return Remembered().Date;
}

QString ReleaseDateText()
{
    return ReleaseDate().toString(QStringLiteral("yyyy-MM-dd"));
}

void OverrideVersionInfo(const TFileVersion& Version, const QDate& Date)
{
    Remembered().Version = Version;
    Remembered().Date = Date;
}
