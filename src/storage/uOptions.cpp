// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uOptions.h"

#include "base/uTextFile.h"
#include "storage/uIniFile.h"
#include "storage/uStorage.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

TOptions Options;

namespace {
constexpr QStringView Clipboard = u"Clipboard";
constexpr QStringView Generator = u"Generator";
} // namespace

void TOptions::Reset()
{
    *this = TOptions();
}

bool TOptions::LoadFromFile(const QString& FileName)
{
    QByteArray Bytes;
    if (!QFileInfo(FileName).isFile() || !ReadFileBytes(FileName, Bytes))
        return false;
    TIniFile Ini;
    Ini.LoadFromBytes(Bytes);
    LoadFromIni(Ini);
    return true;
}

bool TOptions::SaveToFile(const QString& FileName) const
{
    const QFileInfo Info(FileName);
    if (!Info.exists() && !QDir().mkpath(Info.absolutePath()))
        return false;
    TIniFile Ini;
    // Keys of other sections that a newer version wrote stay where they are.
    QByteArray Bytes;
    if (Info.isFile() && ReadFileBytes(FileName, Bytes))
        Ini.LoadFromBytes(Bytes);
    SaveToIni(Ini);
    // Most runs change no preference: an unchanged file is left as it is, not rewritten and synced.
    const QByteArray Written = Ini.SaveToBytes();
    return Written == Bytes || WriteFileBytes(FileName, Written);
}

void TOptions::LoadFromIni(const TIniFile& Ini)
{
    ClearClipboardAfterSeconds = std::clamp(Ini.ReadInteger(Clipboard, u"ClearAfterSeconds", ClearClipboardAfterSeconds),
                                            0, MaxClearClipboardAfterSeconds);
    PasswordRules = Ini.ReadString(Generator, u"PasswordRules", PasswordRules);
    ExcludedCharacters = Ini.ReadString(Generator, u"ExcludedCharacters", ExcludedCharacters);
}

void TOptions::SaveToIni(TIniFile& Ini) const
{
    Ini.WriteInteger(Clipboard, u"ClearAfterSeconds", ClearClipboardAfterSeconds);
    Ini.WriteString(Generator, u"PasswordRules", PasswordRules);
    Ini.WriteString(Generator, u"ExcludedCharacters", ExcludedCharacters);
}

QString OptionsFileName()
{
    return StorageFolder() + QLatin1String("Options.ini");
}
