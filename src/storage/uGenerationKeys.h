// SPDX-License-Identifier: GPL-3.0-or-later
// The generation keys of Settings.ini (section "General"), which the profiles of Profiles.ini
// use too, and a generation as saved: those keys with what is kept beside them. Every key is
// described once, as a field of GenerationFields (uGenerationFields) that loading, saving and
// resetting walk, so every file spells the keys and writes their values the same way; those
// functions are written with the fields, in uGenerationFields.cpp.
#pragma once

#include "generator/uGenerationParameters.h"

#include <QString>
#include <QStringView>

class TIniFile;

struct TGenerationKeys
{
    // Each key that Section holds with a usable value replaces its field; the others stay.
    void LoadKeys(const TIniFile& Ini, QStringView Section);
    void SaveKeys(TIniFile& Ini, QStringView Section) const;
    // Every field to its default.
    void ResetKeys();

    // Quoted, with inner quotes doubled, so that blanks survive the file's trimming.
    static QString EncodeWordDelimiter(const QString& S);
    static QString DecodeWordDelimiter(const QString& S);

    // Fields, named as their keys, in the file's order; zero, false or empty until ResetKeys.
    // The number of a TGeneratorType, taken without a range test.
    qint32 GeneratorType = 0;
    qint32 PasswordLength = 0;
    qint32 NumberOfPasswords = 0;
    bool UseLowerLetters = false;
    bool UseUpperLetters = false;
    bool UseDigits = false;
    bool DoubleDigitProbability = false;
    bool NoSimilarChars = false;
    QString CustomChars;
    QString CustomFormat;
    bool UseCustomChars = false;
    bool UseCustomFormat = false;
    qint32 NumberOfWords = 0;
    QString WordDelimiter;
    QString WordListName;
    // The ordinal of a TPwdGenCase value, taken without a range test.
    qint32 WordCase = 0;
    bool AddRandomDigitAndSymbol = false;
};

// A generation as saved: the keys of Settings.ini or of a profile, and the fields kept beside them
// ([Generator] of Options.ini, or the profile's keys of the same names: the password rules and
// the website they came from, the excluded characters, ...). Whatever is saved of a generation
// travels as this one value.
struct TSavedGeneration
{
    TGenerationKeys Keys;
    // The fields of TFieldHome::Options, as they are used; its other fields are not read. The rule
    // text is kept also when a site gave it, so that a reader that knows no sites follows it.
    TGenerationParameters Beside;
};
