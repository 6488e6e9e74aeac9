// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/uWordLists.h"

#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "base/uTextFile.h"
#include "base/uTextUtils.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QtEndian>

#include <algorithm>
#include <array>

TResourceString sCannotOpenWordList("uwordlists.scannotopenwordlist", "Unable to open file \"%s\": %s");

namespace {
const QString WordListExtension = QStringLiteral(".wordlist");

// The folder the lists are looked up in, set at start-up.
QString& CurrentWordListFolder()
{
    static QString Current;
    return Current;
}

template <typename TItems> QByteArrayView AsBytes(const TItems& Items)
{
    return QByteArrayView(reinterpret_cast<const char*>(Items.constData()), Items.size() * sizeof(Items[0]));
}

} // namespace

void SetWordListFolder(const QString& NewFolder)
{
    CurrentWordListFolder() = IncludeTrailingPathDelimiterUnlessEmpty(NewFolder);
}

QString GetWordListFolder()
{
    return CurrentWordListFolder();
}

void ListWordLists(QStringList& Items)
{
    FindWordLists(CurrentWordListFolder(), Items, true);
}

void FindWordLists(const QString& SearchFolder, QStringList& Items, bool Sort)
{
    QStringList Found;
    if (!SearchFolder.isEmpty()) {
        const QString Prefix = IncludeTrailingPathDelimiterUnlessEmpty(SearchFolder);
        // The mask ignores letter case, as on the platforms the lists come from; hidden files
        // count, so a file called just ".wordlist" is found too.
        const QDir Dir(SearchFolder, QStringLiteral("*") + WordListExtension, QDir::NoSort, QDir::Files | QDir::Hidden);
        for (const QString& Name : Dir.entryList())
            Found.append(WordListNameFromFile(Prefix + Name));
    }
    if (Sort)
        std::stable_sort(Found.begin(), Found.end(),
                         [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    Items = Found;
}

QString WordListNameFromFile(const QString& FileName)
{
    qsizetype NameStart = FileName.size();
    while (NameStart > 0 && !IsPathDelimiter(FileName[NameStart - 1]))
        --NameStart;
    const QString Name = FileName.mid(NameStart);
    if (Name.size() > WordListExtension.size() && Name.endsWith(WordListExtension, Qt::CaseSensitive))
        return Name.left(Name.size() - WordListExtension.size());
    return FileName;
}

QString WordListFileFromName(const QString& Name)
{
    return CurrentWordListFolder() + Name + WordListExtension;
}

QString ResolveWordListFile(const QString& Name)
{
    if (IsWordListPath(Name))
        return Name;
    const QString Exact = WordListFileFromName(Name);
    if (QFileInfo(Exact).isFile())
        return Exact;
    QStringList Names;
    ListWordLists(Names);
    Names.removeIf([&](const QString& Listed) { return !SameText(Listed, Name); });
    // "german" and "GERMAN" are German, unless two lists differ only in case: then neither is guessed.
    return Names.size() == 1 ? WordListFileFromName(Names.first()) : Exact;
}

bool IsWordListPath(const QString& Name)
{
    return std::any_of(Name.begin(), Name.end(), IsPathDelimiter);
}

QString WordListOfLanguage(const QString& LanguageCode)
{
    const QString English = QStringLiteral("English");
    if (TrimBlanks(LanguageCode).isEmpty())
        return English;
    const QString Name = QLocale::languageToString(QLocale(LanguageCode).language());
    return QFileInfo(WordListFileFromName(Name)).isFile() ? Name : English;
}

TWordList::TWordList(const QStringList& Words)
{
    for (const QString& Word : Words)
        Append(Word);
}

TWordList TWordList::FromLines(QString Text)
{
    TWordList List;
    // Each line moves left over the line ends before it; the splitter reads only what lies after
    // the line it handed out, which nothing has overwritten yet. Detached first, so it stays one text.
    QChar* Out = Text.data();
    TLineSplitter Lines(Text);
    for (QStringView Line; Lines.Next(Line);) {
        Out = std::copy(Line.begin(), Line.end(), Out);
        List.FEnds.append(Out - Text.constData());
    }
    Text.truncate(List.FEnds.isEmpty() ? 0 : List.FEnds.last());
    List.FText = std::move(Text);
    return List;
}

void TWordList::Append(QStringView Word)
{
    FText += Word;
    FEnds.append(FText.size());
}

void TWordList::Clear()
{
    FText.clear();
    FEnds.clear();
}

namespace {
// Qt's own squeeze does not check its new allocation in a release build: where memory runs out it
// copies the content to a null pointer. Here a copy that cannot be had leaves the container as
// it is, with its spare room.
template <typename TContainer> void SqueezeWhereMemoryAllows(TContainer& Container)
{
    if (Container.capacity() == Container.size())
        return;
    TContainer Exact;
    Exact.reserve(Container.size());
    if (Exact.capacity() < Container.size())
        return;
    Exact.append(Container);
    Container = std::move(Exact);
}
} // namespace

void TWordList::Squeeze()
{
    SqueezeWhereMemoryAllows(FText);
    SqueezeWhereMemoryAllows(FEnds);
}

QByteArray TWordList::ContentDigest() const
{
    // BLAKE2b: as collision-resistant as SHA-256 and more than twice as fast here, which a list of
    // a million words pays on every run.
    QCryptographicHash Hash(QCryptographicHash::Blake2b_256);
    // The word lengths first, in a fixed width and a block at a time: they tell "ab" + "c" from
    // "a" + "bc".
    std::array<quint32, 4096> Block;
    for (qsizetype At = 0; At < FEnds.size(); At += qsizetype(Block.size())) {
        const qsizetype Count = std::min(FEnds.size() - At, qsizetype(Block.size()));
        for (qsizetype I = 0; I < Count; ++I) {
            const qsizetype Word = At + I;
            Block[std::size_t(I)] = qToLittleEndian(quint32(FEnds[Word] - (Word == 0 ? 0 : FEnds[Word - 1])));
        }
        Hash.addData(QByteArrayView(reinterpret_cast<const char*>(Block.data()), Count * qsizetype(sizeof(quint32))));
    }
    Hash.addData(AsBytes(FText));
    return Hash.result();
}

void LoadWordList(const QString& FileName, TWordList& Words)
{
    Words.Clear();
    QByteArray Bytes;
    QString Reason;
    if (!ReadFileBytes(FileName, Bytes, &Reason))
        throw EVornakError(FormatMessage(sCannotOpenWordList.Text(), {FileName, Reason}));
    QString Text = DecodeText(Bytes);
    Bytes.clear();
    Words = TWordList::FromLines(std::move(Text));
    RemoveWordListHeader(Words);
    TrimWordList(Words);
    Words.Squeeze();
}

void RemoveWordListHeader(TWordList& Words)
{
    qsizetype Header = 0;
    while (Header < Words.size() && Words[Header].startsWith(QLatin1String("###")))
        ++Header;
    qsizetype Index = 0;
    Words.Filter([&Index, Header](QStringView&) { return Index++ >= Header; });
}

void TrimWordList(TWordList& Words)
{
    Words.Filter([](QStringView& Word) {
        Word = TrimBlanks(Word);
        return !Word.isEmpty() && IsDrawableText(Word);
    });
}
