// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uSettings.h"

#include "base/uResourceStrings.h"
#include "base/uTextFile.h"
#include "base/uTextUtils.h"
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
const QChar Quote = u'"';
} // namespace

TSettings::TSettings() : LocationTracker(std::make_unique<TFormLocationTracker>()) {}

TSettings::~TSettings() = default;

void TSettings::Reset()
{
    LanguageCode.clear();
    BiDiCode.clear();
    GeneratorType = 1;
    PasswordLength = 10;
    NumberOfPasswords = 5;
    UseLowerLetters = true;
    UseUpperLetters = true;
    UseDigits = true;
    DoubleDigitProbability = true;
    NoSimilarChars = true;
    CustomChars.clear();
    CustomFormat.clear();
    UseCustomChars = false;
    UseCustomFormat = false;
    NumberOfWords = 5;
    WordDelimiter = QStringLiteral("-");
    WordListName.clear();
    WordCase = 0;
    AddRandomDigitAndSymbol = false;
    LocationTracker->Clear();
}

bool TSettings::LoadFromFile(const QString& FileName)
{
    // A folder is no settings file: the defaults stay, as for a missing one.
    QByteArray Bytes;
    if (QFileInfo(FileName).isDir() || !ReadIniFile(FileName, Bytes, sCannotReadSettings))
        return false;
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::ReadOnly);
    LoadFromStream(Stream);
    return true;
}

bool TSettings::SaveToFile(const QString& FileName)
{
    try {
        // The folder is made only for a new file; an existing one is replaced atomically, so a
        // failed save leaves the previous file as it was.
        const QFileInfo Info(FileName);
        if (!Info.exists() && !QDir().mkpath(Info.absolutePath()))
            return false;
        return WriteFileStream(FileName, [this](QIODevice& Stream, QString*) { return SaveToStream(Stream); });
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

bool TSettings::SaveToStream(QIODevice& Stream)
{
    const QByteArray Bytes = SaveToBytes();
    // An empty file is left alone: a device or pipe cannot be resized, and would record the failure.
    if (auto* File = qobject_cast<QFileDevice*>(&Stream); File && File->size() > 0)
        File->resize(0);
    else if (auto* Buffer = qobject_cast<QBuffer*>(&Stream))
        Buffer->buffer().clear();
    Stream.seek(0);
    return WriteAll(Stream, Bytes);
}

QByteArray TSettings::SaveToBytes()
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
    LocationTracker->SetAsString(Ini.ReadString(Location, Main, QString()));
}

void TSettings::SaveToIni(TIniFile& Ini)
{
    Ini.WriteString(General, u"LanguageCode", LanguageCode);
    Ini.WriteString(General, u"BiDiCode", BiDiCode);
    SaveKeys(Ini, General);
    Ini.WriteString(Location, Main, LocationTracker->AsString());
}

void TGenerationKeys::LoadKeys(const TIniFile& Ini, QStringView Section)
{
    GeneratorType = Ini.ReadInteger(Section, u"GeneratorType", GeneratorType);
    PasswordLength = Ini.ReadInteger(Section, u"PasswordLength", PasswordLength);
    NumberOfPasswords = Ini.ReadInteger(Section, u"NumberOfPasswords", NumberOfPasswords);
    UseLowerLetters = Ini.ReadBool(Section, u"UseLowerLetters", UseLowerLetters);
    UseUpperLetters = Ini.ReadBool(Section, u"UseUpperLetters", UseUpperLetters);
    UseDigits = Ini.ReadBool(Section, u"UseDigits", UseDigits);
    DoubleDigitProbability = Ini.ReadBool(Section, u"DoubleDigitProbability", DoubleDigitProbability);
    NoSimilarChars = Ini.ReadBool(Section, u"NoSimilarChars", NoSimilarChars);
    CustomChars = Ini.ReadString(Section, u"CustomChars", CustomChars);
    CustomFormat = Ini.ReadString(Section, u"CustomFormat", CustomFormat);
    UseCustomChars = Ini.ReadBool(Section, u"UseCustomChars", UseCustomChars);
    UseCustomFormat = Ini.ReadBool(Section, u"UseCustomFormat", UseCustomFormat);
    NumberOfWords = Ini.ReadInteger(Section, u"NumberOfWords", NumberOfWords);
    WordDelimiter = DecodeWordDelimiter(Ini.ReadString(Section, u"WordDelimiter", EncodeWordDelimiter(WordDelimiter)));
    WordListName = Ini.ReadString(Section, u"WordListName", WordListName);
    WordCase = Ini.ReadInteger(Section, u"WordCase", WordCase);
    AddRandomDigitAndSymbol = Ini.ReadBool(Section, u"AddRandomDigitAndSymbol", AddRandomDigitAndSymbol);
}

void TGenerationKeys::SaveKeys(TIniFile& Ini, QStringView Section) const
{
    Ini.WriteInteger(Section, u"GeneratorType", GeneratorType);
    Ini.WriteInteger(Section, u"PasswordLength", PasswordLength);
    Ini.WriteInteger(Section, u"NumberOfPasswords", NumberOfPasswords);
    Ini.WriteBool(Section, u"UseLowerLetters", UseLowerLetters);
    Ini.WriteBool(Section, u"UseUpperLetters", UseUpperLetters);
    Ini.WriteBool(Section, u"UseDigits", UseDigits);
    Ini.WriteBool(Section, u"DoubleDigitProbability", DoubleDigitProbability);
    Ini.WriteBool(Section, u"NoSimilarChars", NoSimilarChars);
    Ini.WriteString(Section, u"CustomChars", CustomChars);
    Ini.WriteString(Section, u"CustomFormat", CustomFormat);
    Ini.WriteBool(Section, u"UseCustomChars", UseCustomChars);
    Ini.WriteBool(Section, u"UseCustomFormat", UseCustomFormat);
    Ini.WriteInteger(Section, u"NumberOfWords", NumberOfWords);
    Ini.WriteString(Section, u"WordDelimiter", EncodeWordDelimiter(WordDelimiter));
    Ini.WriteString(Section, u"WordListName", WordListName);
    Ini.WriteInteger(Section, u"WordCase", WordCase);
    Ini.WriteBool(Section, u"AddRandomDigitAndSymbol", AddRandomDigitAndSymbol);
}

QString TGenerationKeys::EncodeWordDelimiter(const QString& S)
{
    // The file's lines hold no line break, and no password either: one is dropped before the
    // quoting, not by the writer from the quoted text, so what is written decodes to what was meant.
    QString Doubled = RemoveLineBreaks(S);
    if (Doubled.isEmpty())
        return Doubled;
    Doubled.replace(Quote, QStringLiteral("\"\""));
    return Quote + Doubled + Quote;
}

QString TGenerationKeys::DecodeWordDelimiter(const QString& S)
{
    if (S.isEmpty() || S.front() != Quote)
        return S;
    QString Result;
    for (qsizetype I = 1; I < S.size(); ++I) {
        if (S[I] != Quote) {
            Result += S[I];
        } else if (I + 1 < S.size() && S[I + 1] == Quote) {
            Result += Quote;
            ++I;
        } else {
            break; // the closing quote; whatever follows it is dropped
        }
    }
    return Result;
}
