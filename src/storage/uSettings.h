// SPDX-License-Identifier: GPL-3.0-or-later
// Every value kept from one run to the next, carried between Settings.ini and the main window's
// controls; one process-wide instance, Settings.
#pragma once

#include "storage/uFormLocation.h"
#include "storage/uGenerationKeys.h"

#include <QString>

class QIODevice;
class TIniFile;

class TSettings : public TGenerationKeys
{
public:
    // Every field zero, false or empty; Reset gives the defaults.
    TSettings() = default;
    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

    void Reset();
    // False when there is no such file (nothing changes). Raises EVornakError when the file
    // exists but cannot be read.
    bool LoadFromFile(const QString& FileName);
    // Writes the whole file atomically; false on any failure, never raises. The previous file
    // stays as it was when the save fails, and a read-only file is never replaced. A file that
    // holds the written form already is not touched (its bytes and time stay).
    bool SaveToFile(const QString& FileName) const;
    void LoadFromStream(QIODevice& Stream);
    // Cuts the stream to zero length, then writes the written form of every field; false when
    // the stream takes less than all of it.
    bool SaveToStream(QIODevice& Stream) const;
    void LoadFromIni(const TIniFile& Ini);
    void SaveToIni(TIniFile& Ini) const;
    // The whole file content of the written form.
    QByteArray SaveToBytes() const;

    // The fields of section "General" before the generation keys, in the file's order.
    QString LanguageCode;
    QString BiDiCode;
    // The main window's placement: key "Main" of section "Location". The window's tracker keeps
    // it current while the window is open.
    TFormLocation MainLocation;
};

// The process-wide settings: constructed before main() and destroyed after it.
extern TSettings Settings;
