// SPDX-License-Identifier: GPL-3.0-or-later
// The store of word password strengths: one line per figure, the newest first, "<key> <bits>
// <exact>", where the key names the list's words and every setting the figure depends on.
#include "storage/uWordListStrength.h"

#include "base/uTextFile.h"
#include "storage/uStorage.h"

#include <QByteArrayList>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Raised whenever the working out of the figure or the key changes, so that no figure of an older
// one is used.
constexpr QByteArrayView FormatTag = "2";
// Enough for the lists and settings one person switches between; the file stays a few kilobytes.
constexpr qsizetype MaxEntries = 64;

QByteArray KeyOf(const TPwdGenWords& Generator)
{
    // The delimiter in hex keeps the key one field whatever it holds.
    return QByteArrayList{FormatTag.toByteArray(),
                          Generator.Words().ContentDigest().toHex(),
                          QByteArray::number(Generator.Words().size()),
                          QByteArray::number(int(Generator.WordCase())),
                          QByteArray::number(Generator.NumWords()),
                          QByteArray(Generator.AddRandomDigitAndSymbol() ? "1" : "0"),
                          Generator.Delimiter().toUtf8().toHex()}
        .join(':');
}

QByteArray EntryOf(const QByteArray& Key, const TPasswordStrength& Strength)
{
    // 17 significant digits read back as the very same double.
    return Key + ' ' + QByteArray::number(Strength.Bits, 'g', 17) + ' ' + (Strength.Exact ? '1' : '0');
}

// More than any figure of the generator can be: every word drawn from all the list's words in
// both cases, and the digit, the symbol and their places told apart in every way.
double MostBits(const TPwdGenWords& Generator)
{
    const double Words = std::max(Generator.NumWords(), 1);
    double Bits = Words * std::log2(2.0 * double(std::max<qsizetype>(Generator.Words().size(), 1)));
    if (Generator.AddRandomDigitAndSymbol())
        Bits += std::log2(double(TPwdGenWords::RandomDigits.size())) +
                std::log2(double(TPwdGenWords::RandomSymbols.size())) + 2.0 * std::log2(2.0 * Words) + 3.0;
    return Bits;
}

// The figure of Key among Entries, if one is there and reads well: a number the generator can give.
std::optional<TPasswordStrength> FindEntry(const QByteArrayList& Entries, const QByteArray& Key, double MostBits)
{
    for (const QByteArray& Entry : Entries) {
        const QByteArrayList Fields = Entry.split(' ');
        if (Fields.size() != 3 || Fields[0] != Key)
            continue;
        bool Valid = false;
        const double Bits = Fields[1].toDouble(&Valid);
        if (Valid && std::isfinite(Bits) && Bits >= 0.0 && Bits <= MostBits && (Fields[2] == "0" || Fields[2] == "1"))
            return TPasswordStrength{Bits, Fields[2] == "1"};
    }
    return std::nullopt;
}

} // namespace

TPasswordStrength KeptGeneratorStrength(const TPwdGen& Generator, const QString& FileName, bool AddWhenMissing)
{
    const auto* Words = dynamic_cast<const TPwdGenWords*>(&Generator);
    // A template gives word passwords no figure at all: nothing to keep.
    if (!Words || Words->UsePasswordFormat() || FileName.isEmpty())
        return GeneratorStrength(Generator);
    const QByteArray Key = KeyOf(*Words);
    QByteArray Bytes;
    QByteArrayList Entries;
    if (ReadFileBytes(FileName, Bytes))
        Entries = Bytes.split('\n');
    if (const std::optional<TPasswordStrength> Kept = FindEntry(Entries, Key, MostBits(*Words)))
        return *Kept;
    const TPasswordStrength Strength = GeneratorStrength(Generator);
    // Only a regular file is replaced: the writer would write into a pipe or a device at the name,
    // and a pipe without a reader would hold every run.
    const QFileInfo Info(FileName);
    if (!AddWhenMissing || (Info.exists() && !Info.isFile()))
        return Strength;
    Entries.removeIf([](const QByteArray& Entry) { return Entry.isEmpty(); });
    Entries.prepend(EntryOf(Key, Strength));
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
