// SPDX-License-Identifier: GPL-3.0-or-later
// The store of what word password strengths are worked out from, the newest line first. A list in
// one word case has a profile, "<key> <distinct> <drawn> <word bits> <length bits> <flags>
// <characters>", and one line of chains per delimiter, "<key>:<delimiter> <prefix> <suffix>"; the key
// names the list by a cryptographic hash of its words. The number of words and the digit option are not part
// of either: a figure for any of them is worked out from the two lines at once.
#include "storage/uWordListStrength.h"

#include "base/uTextFile.h"
#include "storage/uStorage.h"

#include <QByteArrayList>
#include <QFileInfo>
#include <cmath>
#include <optional>

namespace {

// Raised whenever what is kept or how it is worked out changes, so that nothing of an older one is used.
constexpr QByteArrayView FormatTag = "4";
// Enough for the lists and delimiters one person switches between; the file stays a few kilobytes.
constexpr qsizetype MaxEntries = 64;

QByteArray ProfileKey(const TPwdGenWords& Generator)
{
    return QByteArrayList{FormatTag.toByteArray(), Generator.Words().ContentDigest().toHex(),
                          QByteArray::number(int(Generator.WordCase()))}
        .join(':');
}

QByteArray ChainsKey(const QByteArray& ProfileKey, const QString& Delimiter)
{
    // The delimiter in hex keeps the key one field whatever it holds.
    return ProfileKey + ':' + Delimiter.toUtf8().toHex();
}

// Four hex digits per code unit: a word may hold any of them, a lone surrogate too.
QByteArray CharactersField(const QString& Characters)
{
    QByteArray Field;
    Field.reserve(Characters.size() * 4);
    for (const QChar Ch : Characters)
        Field += QByteArray::number(Ch.unicode(), 16).rightJustified(4, '0');
    return Field;
}

std::optional<QString> ReadCharacters(const QByteArray& Field)
{
    if (Field.size() % 4 != 0)
        return std::nullopt;
    QString Characters;
    for (qsizetype At = 0; At < Field.size(); At += 4) {
        bool Valid = false;
        const ushort Unit = Field.mid(At, 4).toUShort(&Valid, 16);
        if (!Valid)
            return std::nullopt;
        Characters.append(QChar(Unit));
    }
    return Characters;
}

QByteArray ProfileEntry(const QByteArray& Key, const TWordListProfile& Profile)
{
    QByteArray Flags;
    for (const bool Flag : {Profile.NoEmptyWord, Profile.PlainEnds, Profile.PrefixSafe, Profile.SuffixSafe})
        Flags += Flag ? '1' : '0';
    // 17 significant digits read back as the very same double.
    return QByteArrayList{Key,
                          QByteArray::number(Profile.DistinctWords),
                          QByteArray::number(Profile.DrawnWords),
                          QByteArray::number(Profile.WordBits, 'g', 17),
                          QByteArray::number(Profile.LengthBits, 'g', 17),
                          Flags,
                          CharactersField(Profile.Characters)}
        .join(' ');
}

QByteArray ChainsEntry(const QByteArray& Key, const TWordChains& Chains)
{
    return Key + ' ' + QByteArray::number(Chains.Prefix) + ' ' + QByteArray::number(Chains.Suffix);
}

// The fields after Key of its line among Entries, if there is one with Count fields.
std::optional<QByteArrayList> FindFields(const QByteArrayList& Entries, const QByteArray& Key, qsizetype Count)
{
    for (const QByteArray& Entry : Entries) {
        QByteArrayList Fields = Entry.split(' ');
        if (Fields.size() == Count + 1 && Fields[0] == Key)
            return Fields.mid(1);
    }
    return std::nullopt;
}

// A number of bits between 0 and Most.
std::optional<double> ReadBits(const QByteArray& Field, double Most)
{
    bool Valid = false;
    const double Bits = Field.toDouble(&Valid);
    if (!Valid || !std::isfinite(Bits) || Bits < 0.0 || Bits > Most)
        return std::nullopt;
    return Bits;
}

std::optional<qsizetype> ReadCount(const QByteArray& Field, qsizetype Least, qsizetype Most)
{
    bool Valid = false;
    const qsizetype Count = Field.toLongLong(&Valid);
    if (!Valid || Count < Least || Count > Most)
        return std::nullopt;
    return Count;
}

// The kept profile of the generator's list, if it reads well and is one the list can have: as many
// words drawn as the list gives, no more distinct words than those, no more bits than they hold.
std::optional<TWordListProfile> FindProfile(const QByteArrayList& Entries, const QByteArray& Key,
                                            const TPwdGenWords& Generator)
{
    const std::optional<QByteArrayList> Fields = FindFields(Entries, Key, 6);
    if (!Fields)
        return std::nullopt;
    const qsizetype Drawn = Generator.Words().size() * (Generator.WordCase() == pgcRandom ? 2 : 1);
    const std::optional<qsizetype> Distinct = ReadCount((*Fields)[0], 1, Drawn);
    if (!Distinct)
        return std::nullopt;
    const std::optional<qsizetype> KeptDrawn = ReadCount((*Fields)[1], Drawn, Drawn);
    // A hair above log2: the entropy of equal counts sums to it with rounding.
    const std::optional<double> WordBits = ReadBits((*Fields)[2], std::log2(double(*Distinct)) + 1e-9);
    if (!WordBits)
        return std::nullopt;
    const std::optional<double> LengthBits = ReadBits((*Fields)[3], *WordBits + 1e-9);
    const QByteArray& Flags = (*Fields)[4];
    const std::optional<QString> Characters = ReadCharacters((*Fields)[5]);
    if (!KeptDrawn || !LengthBits || !Characters || Flags.size() != 4 || Flags.count('0') + Flags.count('1') != 4)
        return std::nullopt;
    TWordListProfile Profile;
    Profile.DistinctWords = *Distinct;
    Profile.DrawnWords = Drawn;
    Profile.WordBits = *WordBits;
    Profile.LengthBits = *LengthBits;
    Profile.NoEmptyWord = Flags[0] == '1';
    Profile.PlainEnds = Flags[1] == '1';
    Profile.PrefixSafe = Flags[2] == '1';
    Profile.SuffixSafe = Flags[3] == '1';
    Profile.Characters = *Characters;
    return Profile;
}

// The kept chains of a delimiter: no longer than the distinct words.
std::optional<TWordChains> FindChains(const QByteArrayList& Entries, const QByteArray& Key,
                                      const TWordListProfile& Profile)
{
    const std::optional<QByteArrayList> Fields = FindFields(Entries, Key, 2);
    if (!Fields)
        return std::nullopt;
    const std::optional<qsizetype> Prefix = ReadCount((*Fields)[0], 1, Profile.DistinctWords);
    const std::optional<qsizetype> Suffix = ReadCount((*Fields)[1], 0, Profile.DistinctWords);
    if (!Prefix || !Suffix)
        return std::nullopt;
    return TWordChains{*Prefix, *Suffix};
}

} // namespace

TPasswordStrength KeptGeneratorStrength(const TPwdGen& Generator, const QString& FileName, bool AddWhenMissing)
{
    const auto* Words = dynamic_cast<const TPwdGenWords*>(&Generator);
    // A template gives word passwords no figure at all, an empty list none worth keeping.
    if (!Words || Words->UsePasswordFormat() || Words->Words().isEmpty() || FileName.isEmpty())
        return GeneratorStrength(Generator);
    const QString& Delimiter = Words->Delimiter();
    const auto StrengthOf = [&](const TWordListStrength& List) {
        return List.Strength(Words->NumWords(), Delimiter, Words->AddRandomDigitAndSymbol(), Words->ExcludedChars());
    };
    const QByteArray OfProfile = ProfileKey(*Words);
    const QByteArray OfChains = ChainsKey(OfProfile, Delimiter);
    QByteArray Bytes;
    QByteArrayList Entries;
    if (ReadFileBytes(FileName, Bytes))
        Entries = Bytes.split('\n');
    const std::optional<TWordListProfile> KeptProfile = FindProfile(Entries, OfProfile, *Words);
    if (KeptProfile)
        if (const std::optional<TWordChains> KeptChains = FindChains(Entries, OfChains, *KeptProfile))
            return StrengthOf(TWordListStrength(*KeptProfile, Delimiter, *KeptChains));
    const TWordListStrength Worked(Words->Words(), Words->WordCase());
    const TPasswordStrength Strength = StrengthOf(Worked);
    // Only a regular file is replaced: the writer would write into a pipe or a device at the name,
    // and a pipe without a reader would hold every run.
    const QFileInfo Info(FileName);
    if (!AddWhenMissing || (Info.exists() && !Info.isFile()))
        return Strength;
    Entries.removeIf([](const QByteArray& Entry) { return Entry.isEmpty(); });
    Entries.prepend(ChainsEntry(OfChains, Worked.Chains(Delimiter)));
    if (!KeptProfile)
        Entries.prepend(ProfileEntry(OfProfile, Worked.Profile()));
    if (Entries.size() > MaxEntries)
        Entries.resize(MaxEntries);
    WriteFileBytes(FileName, Entries.join('\n') + '\n');
    return Strength;
}

QString WordListStrengthFileName()
{
    const QString Folder = StorageFolder();
    return Folder.isEmpty() ? QString() : Folder + QLatin1String("WordListStrength.cache");
}
