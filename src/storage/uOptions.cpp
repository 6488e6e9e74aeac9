// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uOptions.h"

#include "base/uResourceStrings.h"
#include "base/uTextFile.h"
#include "storage/uGenerationFields.h"
#include "storage/uIniFile.h"
#include "storage/uStorage.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

// Keeps the clipboard delay, the save folder and the generation fields at home in Options in one
// INI file. Loading overlays: each read gets the current member as its default, so a missing key
// changes nothing, and Reset has to come first where defaults are wanted. Saving parses the
// existing file, writes the members into that document and touches the disk only when the bytes
// differ.
TResourceString sCannotReadOptions("uoptions.scannotreadoptions", "Cannot read the options file \"%s\": %s");

// Its construction already calls GenerationFields, so that function has to work during static
// initialization.
TOptions Options;

namespace {
constexpr QStringView Clipboard = u"Clipboard";
constexpr QStringView Generator = u"Generator";
constexpr QStringView Files = u"Files";

// Visit(Field) for every generation field kept in [Generator].
template <typename TVisitor> void ForEachOptionsField(TVisitor&& Visit)
{
    for (const TGenerationField& Field : GenerationFields())
        if (Field.Home == TFieldHome::Options)
            Visit(Field);
}
} // namespace

void TOptions::Reset()
{
    *this = TOptions();
}

bool TOptions::LoadFromFile(const QString& FileName)
{
    QByteArray Bytes;
    if (!ReadIniFile(FileName, Bytes, sCannotReadOptions))
        return false;
    TIniFile Ini;
    Ini.LoadFromBytes(Bytes);
    LoadFromIni(Ini);
    return true;
}

bool TOptions::SaveToFile(const QString& FileName) const
{
    try {
        // Keys of other sections that a newer version wrote stay where they are; a file that
        // cannot be read now is not replaced.
        QByteArray Bytes;
        TIniFile Ini;
        if (ReadIniFile(FileName, Bytes, sCannotReadOptions))
            Ini.LoadFromBytes(Bytes);
        else if (!QDir().mkpath(QFileInfo(FileName).absolutePath()))
            return false;
        SaveToIni(Ini);
        // Most runs change no preference: an unchanged file is left as it is, not rewritten and synced.
        const QByteArray Written = Ini.SaveToBytes();
        // Bytes is still empty when there was no file, while Written never is, as the clipboard
        // delay is always written; so a first save does reach the disk.
        return Written == Bytes || WriteFileBytes(FileName, Written);
    } catch (...) {
        return false;
    }
}

void TOptions::LoadFromIni(const TIniFile& Ini)
{
    // A number out of range is moved to the nearer end: 5000 becomes 3600 and -5 becomes 0.
    ClearClipboardAfterSeconds = std::clamp(Ini.ReadInteger(Clipboard, u"ClearAfterSeconds", ClearClipboardAfterSeconds),
                                            0, MaxClearClipboardAfterSeconds);
    ForEachOptionsField([&](const TGenerationField& Field) {
        SetParameterValue(Field, Generation,
                          ReadFieldValue(Ini, Generator, Field, ParameterValue(Field, Generation)));
    });
    SaveFolder = Ini.ReadString(Files, u"SaveFolder", SaveFolder);
}

void TOptions::SaveToIni(TIniFile& Ini) const
{
    Ini.WriteInteger(Clipboard, u"ClearAfterSeconds", ClearClipboardAfterSeconds);
    ForEachOptionsField([&](const TGenerationField& Field) {
        const TFieldValue Value = ParameterValue(Field, Generation);
        // A default is written over a key the file already has, because the old value left there
        // would come back on the next load.
        if (Field.WrittenWhenDefault || Value != Field.Default || Ini.Keys(Generator).contains(QStringView(Field.Key), Qt::CaseInsensitive))
            WriteFieldValue(Ini, Generator, Field, Value);
    });
    // The same for a blank folder: ReadString gives an existing empty value as it is.
    if (!SaveFolder.isEmpty() || Ini.Keys(Files).contains(QStringLiteral("SaveFolder"), Qt::CaseInsensitive))
        Ini.WriteString(Files, u"SaveFolder", SaveFolder);
}

TGenerationParameters TOptions::DefaultGeneration()
{
    TGenerationParameters Defaults;
    // Fields with another home keep what TGenerationParameters starts with.
    ForEachOptionsField(
        [&](const TGenerationField& Field) { SetParameterValue(Field, Defaults, Field.Default); });
    return Defaults;
}

QString OptionsFileName()
{
    return StorageFolder() + QLatin1String("Options.ini");
}
