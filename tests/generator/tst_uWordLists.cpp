// SPDX-License-Identifier: GPL-3.0-or-later
// The word list catalogue: listing, name and path resolution, and the reading rules of the file.
#include "base/uError.h"
#include "base/uTextFile.h"
#include "generator/uPasswordStrength.h"
#include "generator/uWordLists.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

// Checks the word list functions against small files written into a temporary folder and against
// the lists in data/Words of the source tree. The folder setting is shared by the whole process,
// so init points it back at the temporary folder before each test function or data row, and
// cleanupTestCase clears it. The reading rules go through LoadBytes, which writes the bytes, loads
// them and copies the words out for comparison. Files stay in the temporary folder from one test
// to the next, so the listing test needs the others to leave no .wordlist file there.
class tst_uWordLists : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FDir;

    // Uses the native separator because the listing test compares these paths as text with paths
    // built from the stored folder, to which SetWordListFolder appends the same separator.
    QString Path(const QString& Name) const { return FDir.path() + QDir::separator() + Name; }
    // A failed QVERIFY returns from this helper only: the test is marked as failed, but its caller
    // runs on.
    void WriteFile(const QString& Name, const QByteArray& Bytes) const { QVERIFY(WriteTestFile(Path(Name), Bytes)); }
    static QStringList WordsOf(const TWordList& Words)
    {
        QStringList List;
        // The views own no text, so each is copied; LoadBytes returns the result after its word
        // list is gone.
        for (const QStringView Word : Words)
            List.append(Word.toString());
        return List;
    }
    QStringList LoadBytes(const QByteArray& Bytes) const
    {
        WriteFile(QStringLiteral("load.txt"), Bytes);
        // The stale entry makes each caller check as well that loading replaces the old words
        // instead of adding to them.
        TWordList Words(QStringList{QStringLiteral("stale")});
        LoadWordList(Path(QStringLiteral("load.txt")), Words);
        return WordsOf(Words);
    }

private slots:
    void init()
    {
        QVERIFY(FDir.isValid());
        SetWordListFolder(FDir.path());
    }
    void cleanupTestCase() { SetWordListFolder(QString()); }

    void ShippedLists_AreOfDicewareQuality_data()
    {
        QTest::addColumn<QString>("Name");
        for (const QString& Name : QDir(QStringLiteral(VORNAK_SOURCE_DIR "/data/Words")).entryList({"*.wordlist"}))
            QTest::newRow(qPrintable(Name)) << Name;
    }
    void ShippedLists_AreOfDicewareQuality()
    {
        QFETCH(QString, Name);
        const QString FileName = QStringLiteral(VORNAK_SOURCE_DIR "/data/Words/") + Name;
        TWordList Words;
        LoadWordList(FileName, Words);
        // Every line but the header is a word that the drawable rule keeps, as it stands.
        QString Text;
        QVERIFY(ReadTextFile(FileName, Text));
        const QStringList Lines = Text.split(u'\n', Qt::SkipEmptyParts);
        const qsizetype Header = std::count_if(
            Lines.begin(), Lines.end(), [](const QString& Line) { return Line.startsWith(QLatin1String("###")); });
        // With 7779 non-empty lines, 3 of them starting with ###, 7776 words must come back; a
        // word dropped by the control character rule would make the count differ.
        QCOMPARE(Words.size(), Lines.size() - Header);
        // An even choice from 7000 words gives about 12.77 bits each, or 63.9 for five, which
        // leaves room above the 60 bits asked for at the end.
        QVERIFY2(Words.size() >= 7000, qPrintable(QString::number(Words.size())));
        QStringList Folded;
        // Folded because the generator below writes lower case, where words that differ only in
        // case would become one.
        for (const QStringView Word : Words)
            Folded.append(Word.toString().toCaseFolded());
        Folded.sort();
        QCOMPARE(Folded.removeDuplicates(), 0);
        // Joined without a delimiter the words read back one way when none begins another; where
        // one does, the strength figure says it is a lower bound.
        bool PrefixFree = true;
        // Looking at neighbours is enough: in sorted order, whatever stands between a word and a
        // longer one that begins with it begins with it too. In "car", "carbon", "cart" the first
        // pair already shows it.
        for (qsizetype I = 0; I + 1 < Folded.size(); ++I)
            PrefixFree = PrefixFree && !Folded[I + 1].startsWith(Folded[I]);
        TPwdGenWords Generator;
        Generator.SetWords(Words);
        Generator.SetNumWords(5);
        Generator.SetWordCase(pgcLower);
        const TPasswordStrength Strength = WordsStrength(Generator);
        QCOMPARE(Strength.Exact, PrefixFree);
        QVERIFY(Strength.Bits > 5 * 12.0);
    }

    void SetWordListFolder_AppendsDelimiterOnce_data()
    {
        QTest::addColumn<QString>("Folder");
        QTest::addColumn<QString>("Stored");
        // A delimiter added to an empty folder would turn "not set" into the root folder on Unix.
        QTest::newRow("empty stays empty") << ""
                                           << "";
        QTest::newRow("delimiter appended") << "/opt/vornak/Words"
                                            << "/opt/vornak/Words" + QString(QDir::separator());
        QTest::newRow("slash kept") << "/opt/Words/"
                                    << "/opt/Words/";
        // This row runs on each platform, so a closing backslash has to count as a delimiter even
        // where the native one is a slash.
        QTest::newRow("backslash kept") << "C:\\Vornak\\Words\\"
                                        << "C:\\Vornak\\Words\\";
    }
    void SetWordListFolder_AppendsDelimiterOnce()
    {
        QFETCH(QString, Folder);
        QFETCH(QString, Stored);
        SetWordListFolder(Folder);
        QCOMPARE(GetWordListFolder(), Stored);
    }

    void ListWordLists_SortsIgnoringCaseAndSkipsOtherFilesAndSubfolders()
    {
        WriteFile(QStringLiteral("English.wordlist"), "a\n");
        WriteFile(QStringLiteral("basic.wordlist"), "b\n");
        WriteFile(QStringLiteral("English.basic.wordlist"), "c\n");
        WriteFile(QStringLiteral("Notes.txt"), "d\n");
        WriteFile(QStringLiteral("German.WORDLIST"), "e\n");
        WriteFile(QStringLiteral(".wordlist"), "f\n");
        QVERIFY(QDir(FDir.path()).mkpath(QStringLiteral("Sub")));
        WriteFile(QStringLiteral("Sub/Hidden.wordlist"), "g\n");

        QStringList Items{QStringLiteral("old entry")};
        ListWordLists(Items);
        // Entries that are not "<name>.wordlist" exactly keep their full path, which sorts
        // them by the folder they are in; the path still resolves to the same file.
        QStringList Expected{QStringLiteral("basic"), QStringLiteral("English"), QStringLiteral("English.basic"),
                             Path(QStringLiteral(".wordlist")), Path(QStringLiteral("German.WORDLIST"))};
        // Sorted here because the place of the full paths depends on the temporary folder:
        // "/tmp/..." comes before "basic", while "C:\..." falls between "basic" and "English".
        std::stable_sort(Expected.begin(), Expected.end(),
                         [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
        QCOMPARE(Items, Expected);

        TWordList Words;
        LoadWordList(ResolveWordListFile(Path(QStringLiteral("German.WORDLIST"))), Words);
        QCOMPARE(WordsOf(Words), QStringList{QStringLiteral("e")});
    }

    void FindWordLists_MissingOrEmptyFolderFindsNothing()
    {
        QStringList Items{QStringLiteral("old entry")};
        FindWordLists(Path(QStringLiteral("does-not-exist")), Items, true);
        QVERIFY(Items.isEmpty());
        Items = QStringList{QStringLiteral("old entry")};
        // QDir takes an empty path for the current directory, so the empty name needs its own
        // answer: no lists.
        FindWordLists(QString(), Items, false);
        QVERIFY(Items.isEmpty());
    }

    void ResolveWordListFile_NamesAndPaths_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<bool>("IsPath");
        QTest::newRow("bare name") << "basic" << false;
        // A dot does not make an ending: this name still resolves to "English.basic.wordlist" in
        // the folder.
        QTest::newRow("name with a dot") << "English.basic" << false;
        QTest::newRow("slash path, any ending") << "/tmp/list.txt" << true;
        QTest::newRow("relative path") << "lists/mine" << true;
        QTest::newRow("backslash path") << "C:\\lists\\mine.dic" << true;
    }
    void ResolveWordListFile_NamesAndPaths()
    {
        QFETCH(QString, Name);
        QFETCH(bool, IsPath);
        const QString Expected = IsPath ? Name : GetWordListFolder() + Name + ".wordlist";
        QCOMPARE(ResolveWordListFile(Name), Expected);
    }

    void LoadWordList_ReadingRules_data()
    {
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<QStringList>("Expected");
        QTest::newRow("header skipped") << QByteArray("### EFF list\r\n###\r\nalpha\r\nbeta\r\n")
                                        << QStringList{"alpha", "beta"};
        // The empty first line already ends the header, so the ### line after it is kept as a
        // word.
        QTest::newRow("header must start on line one")
            << QByteArray("\n### not a header\nalpha\n") << QStringList{"### not a header", "alpha"};
        QTest::newRow("### after the body is a word")
            << QByteArray("alpha\n###beta\n") << QStringList{"alpha", "###beta"};
        QTest::newRow("blanks and tabs trimmed, blank lines dropped")
            << QByteArray(" \talpha \t\r\n   \r\n\r\nbeta\x01\n") << QStringList{"alpha", "beta"};
        QTest::newRow("inner spaces, duplicates and case kept")
            << QByteArray("ice cream\nIce\nice\nice\n") << QStringList{"ice cream", "Ice", "ice", "ice"};
        QTest::newRow("mixed line ends, no final line end")
            << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("header only") << QByteArray("### one\r\n### two\r\n") << QStringList{};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        // The byte order mark has to go before the header test, or the first line would not start
        // with ###.
        QTest::newRow("UTF-8 with BOM and header")
            << QByteArray("\xEF\xBB\xBF### h\r\nk\xC3\xA4se\r\n") << QStringList{QString::fromUtf8("k\xC3\xA4se")};
        // E4 followed by "s" is not valid UTF-8, so the file has to be read as 8-bit text, where
        // E4 is "ä" as in Latin-1.
        QTest::newRow("legacy 8-bit file") << QByteArray("k\xE4se\n") << QStringList{QString::fromUtf8("k\xC3\xA4se")};
        // Controls inside a trimmed line, DEL, C1 controls and the Unicode line breaks would split
        // or hide in a password: such a line is no word. Those at the ends go with the trimming.
        QTest::newRow("a line holding a control character is no word")
            << QByteArray("al\x01pha\nbe\tta\nde\x7Fl\nc\xC2\x81one\n\x1B[31m\nok\x01\n") << QStringList{"[31m", "ok"};
        // The literals are split because a hex escape takes in each hex digit that follows:
        // "\xA8b" would be read as one number.
        QTest::newRow("line separators inside a line") << QByteArray("a\xE2\x80\xA8"
                                                                     "b\nc\xE2\x80\xA9"
                                                                     "d\ne\xC2\x85"
                                                                     "f\nkept\n")
                                                       << QStringList{"kept"};
        QTest::newRow("the header goes before the rule") << QByteArray("###\x01\nword\n") << QStringList{"word"};
    }
    void LoadWordList_ReadingRules()
    {
        QFETCH(QByteArray, Bytes);
        QFETCH(QStringList, Expected);
        QCOMPARE(LoadBytes(Bytes), Expected);
    }

    void LoadWordList_Utf16WithBomEqualsUtf8()
    {
        const QString Text = QString::fromUtf8("### header\r\n\xCE\xB1\xCE\xBB\xCF\x86\xCE\xB1\r\n  beta \r\n");
        const QStringList Utf8 = LoadBytes(Text.toUtf8());
        // Makes sure that the comparisons below are not between empty lists.
        QCOMPARE(Utf8.size(), 2);
        QByteArray Le("\xFF\xFE");
        QByteArray Be("\xFE\xFF");
        // Writes each code unit byte by byte, so the result does not depend on the byte order of
        // the machine: U+03B1 becomes B1 03 in Le and 03 B1 in Be.
        for (QChar C : Text) {
            const char16_t U = C.unicode();
            Le += char(U & 0xFF);
            Le += char(U >> 8);
            Be += char(U >> 8);
            Be += char(U & 0xFF);
        }
        QCOMPARE(LoadBytes(Le), Utf8);
        QCOMPARE(LoadBytes(Be), Utf8);
    }

    void LoadWordList_UnreadableFileThrowsAndLeavesWordsEmpty()
    {
        // The old entry must be gone even though loading fails, so a caller cannot go on with
        // words from an earlier file.
        TWordList Words(QStringList{QStringLiteral("stale")});
        const QString Missing = Path(QStringLiteral("gone.wordlist"));
        try {
            LoadWordList(Missing, Words);
            QFAIL("no error raised");
        } catch (const EVornakError& Error) {
            QVERIFY2(Error.Message().contains(Missing), qPrintable(Error.Message()));
        }
        QVERIFY(Words.isEmpty());
    }

    void WordList_FromLinesKeepsEveryLine()
    {
        // CR LF counts as one line end, the LF after it gives the empty line, a lone CR also ends
        // a line, and the final line end adds no further entry.
        const TWordList Lines = TWordList::FromLines(QStringLiteral("a\r\n\nbc\rd\r\n"));
        QCOMPARE(WordsOf(Lines), (QStringList{"a", "", "bc", "d"}));
        QCOMPARE(Lines[2], u"bc");
        QVERIFY(TWordList::FromLines(QString()).isEmpty());
    }

    void WordList_FilterNarrowsAndDropsInPlaceAndLeavesCopiesAlone()
    {
        TWordList Words(QStringList{" one ", "", "two", "  ", "three "});
        const TWordList Copy = Words;
        // The callback gets the view by reference: what it narrows is what stays, and its result
        // decides whether the word stays at all. "three " is kept as "three", while "  " shrinks
        // to nothing and is dropped.
        Words.Filter([](QStringView& Word) {
            Word = Word.trimmed();
            return !Word.isEmpty() && Word != u"two";
        });
        QCOMPARE(WordsOf(Words), (QStringList{"one", "three"}));
        QCOMPARE(WordsOf(Copy), (QStringList{" one ", "", "two", "  ", "three "}));
        // Appending and squeezing after a filter must keep the narrowed words intact.
        Words.Append(u"four");
        Words.Squeeze();
        QCOMPARE(WordsOf(Words), (QStringList{"one", "three", "four"}));
    }

    void ShippedEnglishList_HasTheEffWords()
    {
        TWordList Loaded;
        LoadWordList(QStringLiteral(VORNAK_SOURCE_DIR "/data/Words/English.wordlist"), Loaded);
        const QStringList Words = WordsOf(Loaded);
        // 7776 is 6 to the power of 5, one word for each outcome of five dice.
        QCOMPARE(Words.size(), 7776);
        QCOMPARE(Words.first(), QStringLiteral("abacus"));
        QCOMPARE(Words.last(), QStringLiteral("zoom"));
        QCOMPARE(QSet<QString>(Words.begin(), Words.end()).size(), 7776);
    }
};

QTEST_GUILESS_MAIN(tst_uWordLists)
#include "tst_uWordLists.moc"
