// SPDX-License-Identifier: GPL-3.0-or-later
// Named sets of generation parameters, kept in Profiles.ini beside Settings.ini: one section per
// profile, named as the profile, holding every generation field (GenerationFields): the keys of
// Settings.ini and of [Generator] in Options.ini, with the same spellings and value forms. A
// hand-written profile may name only what differs: a key it lacks keeps the value it is laid over,
// except that a profile naming its PasswordRules has no site unless it names one too.
#pragma once

#include "storage/uIniFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

struct TSavedGeneration;

class TProfiles
{
public:
    // Nothing changes when the file does not exist. Throws EVornakError naming the file when it
    // exists but cannot be read, so that a later save cannot replace profiles it never saw.
    void LoadFromFile(const QString& FileName);
    // Replaces the file atomically, making its folder for a new file. Throws EVornakError naming
    // the file when that fails; the file then stays as it was.
    void SaveToFile(const QString& FileName) const;
    void LoadFromBytes(const QByteArray& Bytes);
    QByteArray SaveToBytes() const;

    // The profile names in file order, each once; names are compared without regard to ASCII case.
    QStringList Names() const;
    // The listed spelling of Name; empty when there is no such profile.
    QString Find(const QString& Name) const;
    // Lays the profile over Generation: each key it holds replaces its value.
    void Apply(const QString& Name, TSavedGeneration& Generation) const;
    // Writes every key into the profile Name, which is added at the end when it is new.
    void Store(const QString& Name, const TSavedGeneration& Generation);
    void Rename(const QString& Name, const QString& NewName);
    void Remove(const QString& Name);

private:
    // The document again with the profile Name under NewName, or without it when NewName is empty.
    void Rewrite(const QString& Name, const QString& NewName);

    TIniFile FIni;
};

// Reads FileName afresh, lets Change edit its profiles and saves them: an edit never replaces
// profiles written meanwhile, by hand or by another run. Errors as LoadFromFile and SaveToFile.
void UpdateProfilesFile(const QString& FileName, const std::function<void(TProfiles& Profiles)>& Change);

// Why Name (with its blanks trimmed) cannot name a profile; empty when it can.
QString ProfileNameProblem(const QString& Name);

// StorageFolder + "Profiles.ini".
QString ProfilesFileName();
