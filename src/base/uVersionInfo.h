// SPDX-License-Identifier: GPL-3.0-or-later
// The program's version text and release date. The four version numbers and the date are set by
// the build (base/uBuildConfig.h); on Windows the numbers are read from the running executable's
// VERSIONINFO, which the build writes from the same numbers.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

struct TFileVersion
{
    std::uint16_t Major = 0;
    std::uint16_t Minor = 0;
    std::uint16_t Release = 0;
    std::uint16_t Build = 0;
};

// Reads the running program's file version.
class TVersionInfo
{
public:
    TVersionInfo();
    ~TVersionInfo();
    TVersionInfo(const TVersionInfo&) = delete;
    TVersionInfo& operator=(const TVersionInfo&) = delete;

    void Load();
    // Valid after Load.
    TFileVersion FixedInfo() const { return FFileVersion; }

private:
    TFileVersion FFileVersion;
};

// "1.4", "1.4.1", or with a non-zero build "1.4.0.3 Beta": a non-zero build marks a beta.
QString FormatVersion(const TFileVersion& Version);
// The program's version text; the numbers are read on the first call and kept for the run.
QString GetVersionString();
QDate ReleaseDate();
// ReleaseDate as "YYYY-MM-DD".
QString ReleaseDateText();

// Tests: the numbers and date that GetVersionString and ReleaseDate report from now on.
void OverrideVersionInfo(const TFileVersion& Version, const QDate& Date);
