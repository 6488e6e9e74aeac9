// SPDX-License-Identifier: GPL-3.0-or-later
// Settings.ini on arbitrary bytes: LoadFromStream must take anything, and what it then writes must
// read back to the same settings (the next save writes the same bytes). The INI document alone
// must keep the same property for any sections and keys.
#include "FuzzSupport.h"
#include "storage/uIniFile.h"
#include "storage/uSettings.h"

#include <QBuffer>
#include <cstdint>

namespace {
QByteArray LoadAndSave(const QByteArray& Bytes)
{
    QByteArray Copy = Bytes;
    QBuffer Stream(&Copy);
    Stream.open(QIODevice::ReadOnly);
    TSettings Loaded;
    Loaded.Reset();
    Loaded.LoadFromStream(Stream);
    return Loaded.SaveToBytes();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const QByteArray Bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));

    const QByteArray Saved = LoadAndSave(Bytes);
    FuzzCheck(Saved.startsWith("[General]\r\nLanguageCode="), "the written form starts with section General");
    FuzzCheck(Saved.endsWith("\r\n") && Saved.contains("\r\n\r\n[Location]\r\nMain="),
              "the written form ends with the placement in section Location");
    FuzzCheck(LoadAndSave(Saved) == Saved, "saved settings read back to the same settings");

    TIniFile Document;
    Document.LoadFromBytes(Bytes);
    const QByteArray Written = Document.SaveToBytes();
    TIniFile Again;
    Again.LoadFromBytes(Written);
    FuzzCheck(Again.SaveToBytes() == Written, "a written INI document reads back to the same document");
    return 0;
}
