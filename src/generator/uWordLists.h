// SPDX-License-Identifier: GPL-3.0-or-later
// The word list catalogue: the Words folder, the lists found in it, the way a chosen entry
// becomes a file path again, and the reading of a word list file.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstdint>

// A word list as one text and the offsets where its words end: a word costs its characters and
// one offset, not a string object of its own. A word occurring k times is held k times.
class TWordList
{
public:
    TWordList() = default;
    // The words as they are, without any reading rule.
    TWordList(const QStringList& Words);
    // Every line of Text a word, line ends dropped (they end as in TLineSplitter); made in place.
    static TWordList FromLines(QString Text);

    qsizetype size() const { return FEnds.size(); }
    bool isEmpty() const { return FEnds.isEmpty(); }
    QStringView operator[](qsizetype Index) const
    {
        const qsizetype Start = Index == 0 ? 0 : FEnds[Index - 1];
        return QStringView(FText).sliced(Start, FEnds[Index] - Start);
    }
    void Append(QStringView Word);
    void Clear();
    // Gives back the room that dropped words held.
    void Squeeze();
    // A cryptographic hash (BLAKE2b-256) of the words in order (not of how they were read): what is
    // kept about a list is found by it, and no list can be made to take another's.
    QByteArray ContentDigest() const;
    // Keeps, in order, the words for which Keep(Word) returns true, in one pass in place. Keep may
    // narrow Word to a part of itself (never to other text): the part is what stays.
    template <typename TKeep> void Filter(TKeep&& Keep);

    class TIterator
    {
    public:
        TIterator(const TWordList& List, qsizetype Index) : FList(&List), FIndex(Index) {}
        QStringView operator*() const { return (*FList)[FIndex]; }
        TIterator& operator++()
        {
            ++FIndex;
            return *this;
        }
        bool operator!=(const TIterator& Other) const { return FIndex != Other.FIndex; }

    private:
        const TWordList* FList;
        qsizetype FIndex;
    };
    TIterator begin() const { return {*this, 0}; }
    TIterator end() const { return {*this, size()}; }

private:
    QString FText;
    QList<qsizetype> FEnds;
};

template <typename TKeep> void TWordList::Filter(TKeep&& Keep)
{
    QChar* Text = FText.data();
    qsizetype Kept = 0;
    qsizetype Written = 0;
    qsizetype Start = 0;
    for (qsizetype I = 0; I < FEnds.size(); ++I) {
        QStringView Word(Text + Start, FEnds[I] - Start);
        Start = FEnds[I];
        if (!Keep(Word))
            continue;
        // What stays lies within its word, at or after everything written: moving it left is safe,
        // and needless while nothing before it has gone.
        if (Word.data() != Text + Written)
            std::copy(Word.begin(), Word.end(), Text + Written);
        Written += Word.size();
        FEnds[Kept++] = Written;
    }
    FText.truncate(Written);
    FEnds.resize(Kept);
}

// Empty stays empty; anything else gets a trailing path delimiter unless it has one.
void SetWordListFolder(const QString& Folder);
QString GetWordListFolder();

// The entries of the stored folder, sorted without regard to letter case.
void ListWordLists(QStringList& Items);
// Replaces Items with the entries of the *.wordlist files (mask case-insensitive) directly in
// Folder; a missing or empty Folder finds nothing.
void FindWordLists(const QString& Folder, QStringList& Items, bool Sort);

// The bare name for "<name>.wordlist" (ending compared exactly); any other file keeps its full path.
QString WordListNameFromFile(const QString& FileName);
// Stored folder + Name + ".wordlist".
QString WordListFileFromName(const QString& Name);
// A text with a backslash or slash is a path, used unchanged; anything else names a list, its file
// when there is one, else the one list whose name it is without regard to ASCII case.
QString ResolveWordListFile(const QString& Name);
// True for a text that ResolveWordListFile takes as a path.
bool IsWordListPath(const QString& Name);
// The list used while the settings name none: the one of the stored folder named after the
// language of LanguageCode in English ("German" for "de" or "de_AT"), else "English".
QString WordListOfLanguage(const QString& LanguageCode);

// Replaces Words with the words of the file: header lines dropped, every line trimmed, blank
// lines dropped. Throws EVornakError (naming the file and the reason) when the file cannot be
// read; Words is then empty.
void LoadWordList(const QString& FileName, TWordList& Words);
// Drops the leading lines that begin with "###", up to the first line that does not.
void RemoveWordListHeader(TWordList& Words);
// Trims characters of code 32 and below from both ends of every line; drops lines left empty, and
// lines that still hold a character that is not drawable (a control, a line separator, a format
// character, U+FFFD, ...): no password may be broken by one, or hide one. The whole word goes, not
// the character: what stays is every word exactly as its list spells it, and a word without its
// hidden character could read as another word of the list or as no word at all.
void TrimWordList(TWordList& Words);
