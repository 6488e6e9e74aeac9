// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uProfiles.h"

#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "base/uTextFile.h"
#include "base/uTextUtils.h"
#include "storage/uGenerationFields.h"
#include "storage/uStorage.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// Keeps named generations as the sections of one INI document, FIni, with names compared without
// regard to case. Store writes into that document in place, while Rename and Remove build a new
// one through Rewrite. UpdateProfilesFile runs a whole change as load, change and save, so an
// exception from either of the first two steps leaves the file as it was.
TResourceString sCannotReadProfiles("uprofiles.scannotreadprofiles", "Cannot read the profiles file \"%s\": %s");
TResourceString sCannotSaveProfiles("uprofiles.scannotsaveprofiles", "Cannot save the profiles file \"%s\": %s");
TResourceString sCannotMakeFolder("uprofiles.scannotmakefolder", "the folder cannot be created");
TResourceString sProfileNameEmpty("uprofiles.sprofilenameempty", "A profile needs a name.");
TResourceString sProfileNameBracket("uprofiles.sprofilenamebracket", "A profile name cannot hold \"]\".");
TResourceString sProfileNameControl("uprofiles.sprofilenamecontrol",
                                    "A profile name cannot hold line breaks or other control characters.");


[[noreturn]] void Fail(const TResourceString& Message, const QString& FileName, const QString& Reason)
{
    throw EVornakError(FormatMessage(Message.Text(), {QDir::toNativeSeparators(FileName), Reason}));
}

} // namespace

// A missing file leaves the document as it is, which for a new object means empty.
void TProfiles::LoadFromFile(const QString& FileName)
{
    QByteArray Bytes;
    if (ReadIniFile(FileName, Bytes, sCannotReadProfiles))
        LoadFromBytes(Bytes);
}

void TProfiles::SaveToFile(const QString& FileName) const
{
    const QFileInfo Info(FileName);
    if (!Info.exists() && !QDir().mkpath(Info.absolutePath()))
        Fail(sCannotSaveProfiles, FileName, sCannotMakeFolder.Text());
    QString Error;
    if (!WriteFileBytes(FileName, SaveToBytes(), &Error))
        Fail(sCannotSaveProfiles, FileName, Error);
}

void TProfiles::LoadFromBytes(const QByteArray& Bytes)
{
    FIni.LoadFromBytes(Bytes);
}

QByteArray TProfiles::SaveToBytes() const
{
    return FIni.SaveToBytes();
}

QStringList TProfiles::Names() const
{
    QStringList Names;
    for (const QString& Section : FIni.Sections()) {
        // Sections "Work" and "work" count as one profile, listed by the first spelling, since
        // lookups in FIni reach only the first section of a name.
        if (!Names.contains(Section, Qt::CaseInsensitive))
            Names.append(Section);
    }
    return Names;
}

// Gives the name as the file spells it, so asking for "work" may return "Work"; a null string when
// there is none.
QString TProfiles::Find(const QString& Name) const
{
    const QStringList Listed = Names();
    const auto It =
        std::find_if(Listed.begin(), Listed.end(), [&](const QString& Candidate) { return SameText(Candidate, Name); });
    return It == Listed.end() ? QString() : *It;
}

void TProfiles::Apply(const QString& Name, TSavedGeneration& Generation) const
{
    const QStringList Keys = FIni.Keys(Name);
    for (const TGenerationField& Field : GenerationFields()) {
        // A field that goes with another (a site with its rules) comes with that one or not at all:
        // the profile's own rules come with its own site or none.
        if (Field.GoesWith && !Keys.contains(QStringView(Field.GoesWith), Qt::CaseInsensitive))
            continue;
        // A missing or unusable value falls back to what is in force, except in a field that goes
        // with another: that one falls back to its default, so a profile with rules but no site
        // does not end up with the site chosen before.
        const TFieldValue Current = Field.GoesWith ? Field.Default : SavedValue(Field, Generation);
        SetSavedValue(Field, Generation, ReadFieldValue(FIni, Name, Field, Current));
    }
}

// An existing profile keeps its place, its spelling and keys that are no generation field.
void TProfiles::Store(const QString& Name, const TSavedGeneration& Generation)
{
    // Every field, also at its default: a key the profile lacked would keep whatever is in force.
    for (const TGenerationField& Field : GenerationFields())
        WriteFieldValue(FIni, Name, Field, SavedValue(Field, Generation));
}

// NewName must not be empty, which Rewrite takes as a removal, nor name a different profile, or
// the keys of both would run together in one section.
void TProfiles::Rename(const QString& Name, const QString& NewName)
{
    Rewrite(Name, NewName);
}

void TProfiles::Remove(const QString& Name)
{
    Rewrite(Name, QString());
}

// TIniFile has no way to delete or rename a section, so the sections to keep are copied in order
// into a new document. One without keys is not carried over, because a section comes into being
// with its first written key.
void TProfiles::Rewrite(const QString& Name, const QString& NewName)
{
    TIniFile Rewritten;
    for (const QString& Section : Names()) {
        const bool Renamed = SameText(Section, Name);
        if (Renamed && NewName.isEmpty())
            continue;
        for (const QString& Key : FIni.Keys(Section))
            Rewritten.WriteString(Renamed ? NewName : Section, Key, FIni.ReadString(Section, Key, QString()));
    }
    FIni = std::move(Rewritten);
}

void UpdateProfilesFile(const QString& FileName, const std::function<void(TProfiles& Profiles)>& Change)
{
    TProfiles Profiles;
    Profiles.LoadFromFile(FileName);
    Change(Profiles);
    Profiles.SaveToFile(FileName);
}

// An empty result means the name can be used. Blanks at the ends are ignored here but not removed
// for the caller.
QString ProfileNameProblem(const QString& Name)
{
    const QString Trimmed = TrimBlanks(Name);
    if (Trimmed.isEmpty())
        return sProfileNameEmpty.Text();
    if (Trimmed.contains(u']'))
        return sProfileNameBracket.Text();
    // The line and paragraph separators end a line of Profiles.ini for its readers, as LF does.
    if (std::any_of(Trimmed.begin(), Trimmed.end(), [](QChar Character) {
            // Both tests are needed: tab, CR and LF are in Other_Control, but U+2028 and U+2029
            // have separator categories of their own.
            return Character.category() == QChar::Other_Control || IsLineBreak(Character.unicode());
        }))
        return sProfileNameControl.Text();
    return {};
}

QString ProfilesFileName()
{
    return StorageFolder() + QLatin1String("Profiles.ini");
}
