// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/uWordLists.h"

#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "base/uTextFile.h"
#include "base/uTextUtils.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

TResourceString sCannotOpenWordList("uwordlists.scannotopenwordlist", "Unable to open file \"%s\": %s");

namespace {
const QString WordListExtension = QStringLiteral(".wordlist");

QString& Folder()
{
    static QString Current;
    return Current;
}

// Splits at CR LF, LF and CR; a line end at the very end starts no further line.
QStringList SplitLines(const QString& Text)
{
    QStringList Lines;
    const qsizetype Size = Text.size();
    qsizetype Start = 0;
    for (qsizetype I = 0; I < Size; ++I) {
        const QChar C = Text[I];
        if (C != u'\r' && C != u'\n')
            continue;
        Lines.append(Text.mid(Start, I - Start));
        if (C == u'\r' && I + 1 < Size && Text[I + 1] == u'\n')
            ++I;
        Start = I + 1;
    }
    if (Start < Size)
        Lines.append(Text.mid(Start));
    return Lines;
}
} // namespace

void SetWordListFolder(const QString& NewFolder)
{
    Folder() = IncludeTrailingPathDelimiterUnlessEmpty(NewFolder);
}

QString GetWordListFolder()
{
    return Folder();
}

void ListWordLists(QStringList& Items)
{
    FindWordLists(Folder(), Items, true);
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
    return Folder() + Name + WordListExtension;
}

QString ResolveWordListFile(const QString& Name)
{
    if (std::any_of(Name.begin(), Name.end(), IsPathDelimiter))
        return Name;
    return WordListFileFromName(Name);
}

void LoadWordList(const QString& FileName, QStringList& Words)
{
    Words.clear();
    QByteArray Bytes;
    QString Reason;
    if (!ReadFileBytes(FileName, Bytes, &Reason))
        throw EVornakError(FormatMessage(sCannotOpenWordList.Text(), {FileName, Reason}));
    Words = SplitLines(DecodeText(Bytes));
    RemoveWordListHeader(Words);
    TrimWordList(Words);
}

void RemoveWordListHeader(QStringList& Words)
{
    qsizetype Count = 0;
    while (Count < Words.size() && Words[Count].startsWith(QLatin1String("###")))
        ++Count;
    Words.remove(0, Count);
}

void TrimWordList(QStringList& Words)
{
    // One pass that keeps the survivors in order: deleting lines one by one from a long
    // list would move the rest of it every time.
    qsizetype Kept = 0;
    for (qsizetype I = 0; I < Words.size(); ++I) {
        QString Word = TrimBlanks(Words[I]);
        if (!Word.isEmpty())
            Words[Kept++] = std::move(Word);
    }
    Words.resize(Kept);
}
