// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uSettings.h"

#include "base/uResourceStrings.h"
#include "base/uTextFile.h"
#include "storage/uIniFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>

TResourceString sCannotReadSettings("usettings.scannotreadsettings", "Cannot read the settings file \"%s\": %s");

TSettings Settings;

namespace {
const QString General = QStringLiteral("General");
const QString Location = QStringLiteral("Location");
const QString Main = QStringLiteral("Main");

// Cuts the stream to zero length, then writes Bytes; false when it takes less than all of them.
bool ReplaceContent(QIODevice& Stream, const QByteArray& Bytes)
{
    // An empty file is left alone: a device or pipe cannot be resized, and would record the failure.
    if (auto* File = qobject_cast<QFileDevice*>(&Stream); File && File->size() > 0)
        File->resize(0);
    else if (auto* Buffer = qobject_cast<QBuffer*>(&Stream))
        Buffer->buffer().clear();
    Stream.seek(0);
    return WriteAll(Stream, Bytes);
}
} // namespace

void TSettings::Reset()
{
    LanguageCode.clear();
    BiDiCode.clear();
    ResetKeys();
    MainLocation.Clear();
}

bool TSettings::LoadFromFile(const QString& FileName)
{
    QByteArray Bytes;
    if (!ReadIniFile(FileName, Bytes, sCannotReadSettings))
        return false;
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::ReadOnly);
    LoadFromStream(Stream);
    return true;
}

bool TSettings::SaveToFile(const QString& FileName) const
{
    try {
        // The folder is made only for a new file; an existing one is replaced atomically, so a
        // failed save leaves the previous file as it was.
        const QFileInfo Info(FileName);
        if (!Info.exists() && !QDir().mkpath(Info.absolutePath()))
            return false;
        // Most runs change no setting: a file that holds the written form already is left as it
        // is, not rewritten and synced. Only a regular file is read back; a device or a pipe is
        // written into as before.
        const QByteArray Written = SaveToBytes();
        QByteArray Current;
        if (Info.isFile() && ReadFileBytes(FileName, Current) && Current == Written)
            return true;
        return WriteFileStream(FileName,
                               [&Written](QIODevice& Stream, QString*) { return ReplaceContent(Stream, Written); });
    } catch (...) {
        return false;
    }
}

void TSettings::LoadFromStream(QIODevice& Stream)
{
    TIniFile Ini;
    Ini.LoadFromBytes(Stream.readAll());
    LoadFromIni(Ini);
}

bool TSettings::SaveToStream(QIODevice& Stream) const
{
    return ReplaceContent(Stream, SaveToBytes());
}

QByteArray TSettings::SaveToBytes() const
{
    TIniFile Ini;
    SaveToIni(Ini);
    return Ini.SaveToBytes();
}

void TSettings::LoadFromIni(const TIniFile& Ini)
{
    LanguageCode = Ini.ReadString(General, u"LanguageCode", LanguageCode);
    BiDiCode = Ini.ReadString(General, u"BiDiCode", BiDiCode);
    LoadKeys(Ini, General);
    // An empty default: a file without a placement turns remembering off.
    MainLocation.SetAsString(Ini.ReadString(Location, Main, QString()));
}

void TSettings::SaveToIni(TIniFile& Ini) const
{
    Ini.WriteString(General, u"LanguageCode", LanguageCode);
    Ini.WriteString(General, u"BiDiCode", BiDiCode);
    SaveKeys(Ini, General);
    Ini.WriteString(Location, Main, MainLocation.AsString());
}
