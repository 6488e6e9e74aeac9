// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uResourceStrings.h"
#include "base/uTextFile.h"
#include "i18n/uPOFile.h"
#include "i18n/uTranslationKit.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Feeds small catalogues, most of them inline text, to TPOFile and compares what its lookups
// return: by key with the msgid as fallback, by context and msgid, and as whole sets of plural
// forms. Each method ending in _data fills a table, and its namesake then runs once per row,
// fetching the columns by name. The tests that need a catalogue build their own, so the one state
// that outlives a test is the global sTestMinutes, which its test resets at the end. One test
// leaves the reader aside and has the external msgfmt check the fixture files.
class tst_uPOFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void Translate_data();
    void Translate();
    void EntriesKeepTheirParts();
    void TranslateInContext_data();
    void TranslateInContext();
    void LoadFromFileDetectsByteOrderMark_data();
    void LoadFromFileDetectsByteOrderMark();
    void UnreadableFileGivesEmptyCatalogue();
    void FixturesPassMsgfmtCheck();
    void PluralRule_PicksTheForm_data();
    void PluralRule_PicksTheForm();
    void TranslateForms_OnlyWhole_data();
    void TranslateForms_OnlyWhole();
    void PluralResourceString_TakesTheCataloguesForms();
};

// The rows fix the order of the lookup: an entry with the key decides, then an entry whose msgid
// equals Source, and last Source itself comes back. Many rows leave Key or Source empty, so that
// only one of these ways can give the expected text.
void tst_uPOFile::Translate_data()
{
    // Qt Test stores a streamed const char* as a QString read from UTF-8, so plain literals fit
    // these columns, umlauts included.
    QTest::addColumn<QString>("Catalogue");
    QTest::addColumn<QString>("Key");
    QTest::addColumn<QString>("Source");
    QTest::addColumn<QString>("Expected");

    const QString Simple = QStringLiteral("#: fmain.shello\nmsgid \"Hello\"\nmsgstr \"Hallo\"\n");
    // Source matches no msgid here, so "Hallo" can only have been found by the key.
    QTest::newRow("by key") << Simple << "fmain.shello"
                            << "Something else"
                            << "Hallo";
    QTest::newRow("key without case") << Simple << "FMAIN.SHELLO"
                                      << ""
                                      << "Hallo";
    QTest::newRow("unknown key, by msgid") << Simple << "fmain.sother"
                                           << "Hello"
                                           << "Hallo";
    QTest::newRow("empty key, by msgid") << Simple << ""
                                         << "Hello"
                                         << "Hallo";
    // Unlike keys, msgids are compared with their case: "hello" does not find "Hello" and comes
    // back unchanged.
    QTest::newRow("msgid is case-sensitive") << Simple << ""
                                             << "hello"
                                             << "hello";
    QTest::newRow("missing gives source") << Simple << "x.y"
                                          << "Bye"
                                          << "Bye";
    QTest::newRow("empty catalogue") << ""
                                     << "fmain.shello"
                                     << "Hello"
                                     << "Hello";

    // Key and Source point to different entries. The key decides, so the result is "Eins" and not
    // "Zwei".
    QTest::newRow("key before msgid")
        << "#: a.one\nmsgid \"One\"\nmsgstr \"Eins\"\n\n#: a.two\nmsgid \"Two\"\nmsgstr \"Zwei\"\n"
        << "a.one"
        << "Two"
        << "Eins";
    // With a duplicate key the earlier entry stays; the later one must not overwrite it in the
    // index.
    QTest::newRow("first of two keys wins")
        << "#: a.k\nmsgid \"One\"\nmsgstr \"Eins\"\n\n#: a.k\nmsgid \"Two\"\nmsgstr \"Zwei\"\n"
        << "a.k"
        << ""
        << "Eins";

    // An unusable entry gives back the caller's Source, neither its msgstr "Eins" nor its msgid
    // "One".
    QTest::newRow("fuzzy gives source") << "#: a.k\n#, fuzzy\nmsgid \"One\"\nmsgstr \"Eins\"\n"
                                        << "a.k"
                                        << "Source"
                                        << "Source";
    // The flag line is a list split at commas; fuzzy must be found behind another flag and a
    // space.
    QTest::newRow("fuzzy among flags") << "#: a.k\n#, c-format, fuzzy\nmsgid \"One\"\nmsgstr \"Eins\"\n"
                                       << "a.k"
                                       << "One"
                                       << "One";
    QTest::newRow("badformat gives source") << "#: a.k\n#, badformat\nmsgid \"One\"\nmsgstr \"Eins\"\n"
                                            << ""
                                            << "One"
                                            << "One";
    // Finding the key ends the search even when its entry is unusable. Going on to the msgid would
    // find a.m and return "Quelle" for a text that belongs to a.k.
    QTest::newRow("fuzzy key entry is not bypassed by msgid")
        << "#: a.k\n#, fuzzy\nmsgid \"One\"\nmsgstr \"Eins\"\n\n#: a.m\nmsgid \"Src\"\nmsgstr \"Quelle\"\n"
        << "a.k"
        << "Src"
        << "Src";
    QTest::newRow("other flags keep it") << "#: a.k\n#, c-format\nmsgid \"One %s\"\nmsgstr \"Eins %s\"\n"
                                         << "a.k"
                                         << ""
                                         << "Eins %s";

    // An untranslated entry differs from a fuzzy one: it is found by its key and answers with its
    // own msgid "One", not with Source.
    QTest::newRow("empty msgstr gives msgid") << "#: a.k\nmsgid \"One\"\nmsgstr \"\"\n"
                                              << "a.k"
                                              << "Source"
                                              << "One";
    // The header is stored under the empty msgid, so a plain msgid search for an empty Source
    // would return "Language: de" to the user.
    QTest::newRow("empty source never finds the header")
        << "msgid \"\"\nmsgstr \"Language: de\\n\"\n\n" + Simple << "x.unknown"
        << ""
        << "";

    // An empty first string followed by quoted lines is one text: "Hel" and "lo" join without a
    // separator, and spaces before the opening quote are skipped.
    QTest::newRow("continued lines") << "#: a.k\nmsgid \"\"\n\"Hel\"\n\"lo\"\nmsgstr \"\"\n\"Hal\"\n  \"lo\"\n"
                                     << ""
                                     << "Hello"
                                     << "Hallo";
    // Escapes must be read from left to right: in the catalogue two backslashes and an n give a
    // backslash and the letter n, not a line break. An unknown escape such as \z loses its
    // backslash and keeps the letter.
    QTest::newRow("escapes") << "#: a.k\nmsgid \"x\"\nmsgstr \"q\\\"b\\\\n\\nt\\tr\\r\\z\"\n"
                             << "a.k"
                             << ""
                             << "q\"b\\n\nt\tr\rz";
    // The msgid is unescaped before it is compared, so a source holding a real CR LF finds the
    // entry that spells it as \r\n.
    QTest::newRow("escaped line break in msgid") << "msgid \"Line 1\\r\\nLine 2\"\nmsgstr \"Zeile 1\\r\\nZeile 2\"\n"
                                                 << ""
                                                 << "Line 1\r\nLine 2"
                                                 << "Zeile 1\r\nZeile 2";

    // One entry with three keys, two on the first reference line and one on the second; further
    // lines add keys and do not replace the earlier ones.
    const QString TwoRefs = QStringLiteral("#: a.one a.two\n#: a.three\nmsgid \"N\"\nmsgstr \"Nummer\"\n");
    QTest::newRow("second reference on a line") << TwoRefs << "a.two"
                                                << ""
                                                << "Nummer";
    QTest::newRow("reference on a second line") << TwoRefs << "a.three"
                                                << ""
                                                << "Nummer";

    // Lines starting with #~ carry a whole retired entry, reference included. Neither its key nor
    // its msgid may be found, and the live entry behind it must still be read.
    const QString Obsolete =
        QStringLiteral("#~ #: a.old\n#~ msgid \"Old\"\n#~ msgstr \"Alt\"\n\n#: a.k\nmsgid \"K\"\nmsgstr \"Ka\"\n");
    QTest::newRow("obsolete key ignored") << Obsolete << "a.old"
                                          << "Old"
                                          << "Old";
    QTest::newRow("entry after obsolete") << Obsolete << "a.k"
                                          << ""
                                          << "Ka";
    // The flag line itself has no #~, so it is read as a normal one. Unless it is dropped with the
    // obsolete entry it would mark a.k as fuzzy, and the result would be the empty Source instead
    // of "Ka".
    QTest::newRow("obsolete entry's flags do not stick")
        << "#, fuzzy\n#~ msgid \"Old\"\n#~ msgstr \"Alt\"\n#: a.k\nmsgid \"K\"\nmsgstr \"Ka\"\n"
        << "a.k"
        << ""
        << "Ka";

    // A comment line after a msgstr also ends the entry; waiting for a blank line would run both
    // entries together.
    QTest::newRow("entries without blank line")
        << "#: a.one\nmsgid \"One\"\nmsgstr \"Eins\"\n#: a.two\nmsgid \"Two\"\nmsgstr \"Zwei\"\n"
        << "a.two"
        << ""
        << "Zwei";
    QTest::newRow("CR LF line ends") << "#: a.k\r\nmsgid \"One\"\r\nmsgstr \"Eins\"\r\n"
                                     << "a.k"
                                     << ""
                                     << "Eins";
    // A lone CR ends a line too. Taken as ordinary text, it would turn the whole catalogue into a
    // single reference comment.
    QTest::newRow("CR line ends") << "#: a.k\rmsgid \"One\"\rmsgstr \"Eins\"\r"
                                  << "a.k"
                                  << ""
                                  << "Eins";

    // A lookup by key needs no context, although the entry has one.
    QTest::newRow("msgctxt entry by key") << "#: a.k\nmsgctxt \"Menu\"\nmsgid \"Open\"\nmsgstr \"Öffnen\"\n"
                                          << "a.k"
                                          << ""
                                          << "Öffnen";
    // Translate knows no number, so for a plural entry it answers with msgstr[0].
    QTest::newRow("plural gives first form")
        << "#: a.k\nmsgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"Datei\"\nmsgstr[1] \"Dateien\"\n"
        << ""
        << "file"
        << "Datei";
    // Without any msgstr line there is no entry at all: the result is Source, not the msgid "One"
    // that an empty msgstr would give.
    QTest::newRow("msgid without msgstr is dropped") << "#: a.k\nmsgid \"One\"\n\n"
                                                     << "a.k"
                                                     << "Src"
                                                     << "Src";
}

void tst_uPOFile::Translate()
{
    // QFETCH looks up the column by the variable's name and type, so both must match the addColumn
    // calls.
    QFETCH(QString, Catalogue);
    QFETCH(QString, Key);
    QFETCH(QString, Source);
    QFETCH(QString, Expected);
    TPOFile POFile;
    POFile.LoadFromText(Catalogue);
    QCOMPARE(POFile.Translate(Key, Source), Expected);
}

// Checks the parsed entries themselves, since a lookup would not show a lost context, flag or
// second key.
void tst_uPOFile::EntriesKeepTheirParts()
{
    TPOFile POFile;
    // The "#|" line holds a previous msgid; read as a real one it would put "old" in place of
    // "file" or start an entry of its own, and the count below would differ.
    POFile.LoadFromText(
        QStringLiteral("msgid \"\"\nmsgstr \"Language: de\\n\"\n\n"
                       "# translator comment\n#. extracted\n#| msgid \"old\"\n"
                       "#: a.k b.k\n#, fuzzy, c-format\nmsgctxt \"Ctx\"\n"
                       "msgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"Datei\"\nmsgstr[1] \"Da\"\n\"teien\"\n"));
    // The header counts as an entry and stays first, with an empty MsgId.
    QCOMPARE(POFile.Entries().size(), size_t(2));
    QCOMPARE(POFile.Entries()[0].MsgId, QString());
    QCOMPARE(POFile.Entries()[0].Translation(), QStringLiteral("Language: de\n"));
    const TPOEntry& Entry = POFile.Entries()[1];
    QCOMPARE(Entry.Context, QStringLiteral("Ctx"));
    QCOMPARE(Entry.MsgId, QStringLiteral("file"));
    QCOMPARE(Entry.MsgIdPlural, QStringLiteral("files"));
    // The continuation line belongs to the form opened last: "Da" and "teien" make up msgstr[1],
    // not a third form.
    QCOMPARE(Entry.MsgStr, QStringList({"Datei", "Dateien"}));
    QCOMPARE(Entry.Keys, QStringList({"a.k", "b.k"}));
    QCOMPARE(Entry.Flags, QStringList({"fuzzy", "c-format"}));
    // Being complete is not enough: the fuzzy flag alone makes the entry unusable.
    QVERIFY(!Entry.IsUsable());
}

// Here a miss gives an empty string, not the source as Translate does, so a caller can tell "not
// translated" from a translation equal to the source.
void tst_uPOFile::TranslateInContext_data()
{
    QTest::addColumn<QString>("Context");
    QTest::addColumn<QString>("Source");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("context and msgid") << "QPlatformTheme"
                                       << "Cancel"
                                       << "Abbrechen";
    QTest::newRow("other context") << "QFileDialog"
                                   << "Cancel"
                                   << "";
    QTest::newRow("same msgid, second context") << "QMessageBox"
                                                << "Cancel"
                                                << "Abbruch";
    QTest::newRow("no context in file, none asked") << ""
                                                    << "Open"
                                                    << "Öffnen";
    // The context must match exactly in both directions: an entry without one is no fallback for a
    // caller that names one.
    QTest::newRow("entry without context needs an empty context") << "QFileDialog"
                                                                  << "Open"
                                                                  << "";
    QTest::newRow("fuzzy") << "QPlatformTheme"
                           << "Close"
                           << "";
    QTest::newRow("unknown") << "QPlatformTheme"
                             << "Help"
                             << "";
}

void tst_uPOFile::TranslateInContext()
{
    QFETCH(QString, Context);
    QFETCH(QString, Source);
    QFETCH(QString, Expected);
    TPOFile POFile;
    // "Cancel" occurs under two contexts with different translations, so an index by msgid alone
    // would fail one of the rows.
    POFile.LoadFromText(QStringLiteral("msgctxt \"QPlatformTheme\"\nmsgid \"Cancel\"\nmsgstr \"Abbrechen\"\n\n"
                                       "msgctxt \"QMessageBox\"\nmsgid \"Cancel\"\nmsgstr \"Abbruch\"\n\n"
                                       "msgid \"Open\"\nmsgstr \"Öffnen\"\n\n"
                                       "#, fuzzy\nmsgctxt \"QPlatformTheme\"\nmsgid \"Close\"\nmsgstr \"Zu\"\n"));
    QCOMPARE(POFile.TranslateInContext(Context, Source), Expected);
}

void tst_uPOFile::LoadFromFileDetectsByteOrderMark_data()
{
    QTest::addColumn<QByteArray>("Bytes");
    const QByteArray Text = QStringLiteral("#: a.k\nmsgid \"Open\"\nmsgstr \"Öffnen\"\n").toUtf8();
    QTest::newRow("utf-8") << Text;
    QTest::newRow("utf-8 with bom") << "\xef\xbb\xbf" + Text;
    // UTF-16 is built by hand, low byte first, behind its byte order mark FF FE. The letter Ö,
    // U+00D6, becomes the bytes D6 00.
    QByteArray Utf16("\xff\xfe");
    for (QChar C : QString::fromUtf8(Text))
        Utf16.append(char(C.unicode() & 0xff)).append(char(C.unicode() >> 8));
    QTest::newRow("utf-16 le with bom") << Utf16;
}

void tst_uPOFile::LoadFromFileDetectsByteOrderMark()
{
    QFETCH(QByteArray, Bytes);
    QTemporaryDir Dir;
    const QString FileName = Dir.filePath(QStringLiteral("Main.de.po"));
    QVERIFY(WriteFileBytes(FileName, Bytes));
    TPOFile POFile;
    QVERIFY(POFile.LoadFromFile(FileName));
    // A BOM left in the text would make the first line "\uFEFF#: a.k", which is no reference.
    QCOMPARE(POFile.Translate(QStringLiteral("a.k"), QString()), QStringLiteral("Öffnen"));
}

// A catalogue is loaded first because a failed load must also empty the object; leftover entries
// would go on translating with the previous file.
void tst_uPOFile::UnreadableFileGivesEmptyCatalogue()
{
    QTemporaryDir Dir;
    TPOFile POFile;
    POFile.LoadFromText(QStringLiteral("msgid \"a\"\nmsgstr \"b\"\n"));
    QString Error;
    QVERIFY(!POFile.LoadFromFile(Dir.filePath(QStringLiteral("missing.po")), &Error));
    QVERIFY(!Error.isEmpty());
    QVERIFY(POFile.Entries().empty());
    // The error argument may be left out. A folder exists but is no readable file, so it has to
    // fail like a missing one.
    QVERIFY(!POFile.LoadFromFile(Dir.path())); // a folder
    // "b" here would mean that the entry from the first load had survived.
    QCOMPARE(POFile.Translate(QString(), QStringLiteral("a")), QStringLiteral("a"));
}

void tst_uPOFile::FixturesPassMsgfmtCheck()
{
    // The fixtures must be catalogues that GNU gettext accepts, or the reader is tested on fantasy files.
#ifdef Q_OS_WIN
    QSKIP("gettext's msgfmt is a tool of the build machine: the Linux pass checks the same files");
#endif
    const QString Msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
    // A missing tool fails the test instead of skipping it, so the check cannot silently drop out
    // of a run.
    QVERIFY2(!Msgfmt.isEmpty(), "msgfmt (Debian package gettext) is needed; test.sh installs it");
    QDirIterator It(QStringLiteral(VORNAK_FIXTURES_DIR "/i18n"), {QStringLiteral("*.po")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int Count = 0;
    while (It.hasNext()) {
        const QString FileName = It.next();
        QProcess Process;
        // The compiled catalogue is of no interest, only the exit status and the messages, so the
        // output goes to /dev/null.
        Process.start(Msgfmt, {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), FileName});
        // False when the tool did not start or did not end within Qt's default wait; the exit code
        // below means something only after this.
        QVERIFY(Process.waitForFinished());
        QVERIFY2(Process.exitCode() == 0,
                 qPrintable(FileName + u'\n' + QString::fromLocal8Bit(Process.readAllStandardError())));
        ++Count;
    }
    // With a wrong fixture path the loop would not run once and the test would pass without having
    // checked a file.
    QVERIFY(Count > 0);
}

QTEST_GUILESS_MAIN(tst_uPOFile)

void tst_uPOFile::PluralRule_PicksTheForm_data()
{
    // Forms[I] is the form expected for Numbers[I]. Both lists of a row must have the same length,
    // because the test walks Numbers and uses the same index for Forms.
    QTest::addColumn<QString>("PluralForms");
    QTest::addColumn<QList<qint64>>("Numbers");
    QTest::addColumn<QList<qsizetype>>("Forms");
    // The numbers sit where Slavic rules change: 11, 12, 111 and 112 are exceptions to the
    // last-digit rule, while 21, 22 and 101 follow it again.
    const QList<qint64> Numbers{0, 1, 2, 5, 11, 12, 21, 22, 25, 101, 111, 112, 1000000};
    // An empty string leaves the Plural-Forms line out of the header altogether; the rule is then
    // English, form 0 for 1 and form 1 for everything else.
    QTest::newRow("none: English") << "" << Numbers << QList<qsizetype>{1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    QTest::newRow("German") << " nplurals=2; plural=(n != 1);" << Numbers
                            << QList<qsizetype>{1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    QTest::newRow("French: 0 and 1 are singular")
        << "nplurals=2; plural=(n > 1);" << Numbers << QList<qsizetype>{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // 22 ends in 2 and 22 % 100 is at least 20, so it takes form 1; 12 ends in 2 as well, but lies
    // between 10 and 19 and takes form 2.
    QTest::newRow("Polish, nested ?:")
        << "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);" << Numbers
        << QList<qsizetype>{2, 0, 1, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2};
    // 21 and 101 end in 1 and take form 0. 111 does too, but 111 % 100 is 11, so it falls through
    // both conditions to form 2.
    QTest::newRow("Russian")
        << "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);"
        << Numbers << QList<qsizetype>{2, 0, 1, 2, 2, 2, 0, 1, 2, 0, 2, 2, 2};
    QTest::newRow("Japanese: one form") << "nplurals=1; plural=0;" << QList<qint64>{0, 1, 2}
                                        << QList<qsizetype>{0, 0, 0};
    // For n = 1, n - 1 == 0 is 1, its negation 0, and 0 * 1 gives form 0; for n = 2 the negation
    // is 1 and gives form 1.
    QTest::newRow("negation and arithmetic")
        << "nplurals=2; plural=!(n - 1 == 0) * 1;" << QList<qint64>{1, 2} << QList<qsizetype>{0, 1};
    // A rule that cannot be read is English's; a form out of range is the last.
    QTest::newRow("an unclosed parenthesis")
        << "nplurals=2; plural=(n > 1;" << QList<qint64>{0, 1, 2} << QList<qsizetype>{1, 0, 1};
    // The division must not reach the processor, where it could end the program; the rule counts
    // as unreadable and English answers 1 for 0 and 0 for 1.
    QTest::newRow("a division by zero") << "nplurals=2; plural=n % 0;" << QList<qint64>{0, 1} << QList<qsizetype>{1, 0};
    QTest::newRow("an unknown word") << "nplurals=2; plural=(count != 1);" << QList<qint64>{1, 2}
                                     << QList<qsizetype>{0, 1};
    // The expression alone would give form 0 for n = 0. The expected 1 shows that without nplurals
    // the whole rule is given up for English.
    QTest::newRow("no count") << "plural=(n > 1);" << QList<qint64>{0, 1} << QList<qsizetype>{1, 0};
    // For n = 7 the expression gives 7, but with nplurals=2 the last form is 1; an index past it
    // would reach beyond the translations.
    QTest::newRow("a form out of range") << "nplurals=2; plural=n;" << QList<qint64>{0, 1, 7}
                                         << QList<qsizetype>{0, 1, 1};
}

void tst_uPOFile::PluralRule_PicksTheForm()
{
    QFETCH(QString, PluralForms);
    QFETCH(QList<qint64>, Numbers);
    QFETCH(QList<qsizetype>, Forms);
    // Read from a catalogue's header, as the program reads it.
    TPOFile Catalogue;
    Catalogue.LoadFromText(QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"Language: xx\\n\"\n") +
                           (PluralForms.isEmpty() ? QString() : "\"Plural-Forms:" + PluralForms + "\\n\"\n"));
    // The message names the number, the form given and the form expected, as one row covers many
    // numbers.
    for (qsizetype I = 0; I < Numbers.size(); ++I)
        QVERIFY2(Catalogue.PluralRule().Form(Numbers[I]) == Forms[I],
                 qPrintable(QStringLiteral("%1 takes form %2, not %3")
                                .arg(Numbers[I])
                                .arg(Catalogue.PluralRule().Form(Numbers[I]))
                                .arg(Forms[I])));
}

// The forms come as a complete set or as an empty list. A partial set would leave some numbers
// without a text, so one missing or empty form of the two rejects the entry.
void tst_uPOFile::TranslateForms_OnlyWhole_data()
{
    QTest::addColumn<QString>("Entry");
    QTest::addColumn<QStringList>("Forms");
    const QString Header = QStringLiteral("msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=(n > 1);\\n\"\n\n");
    QTest::newRow("both forms") << Header + "#: u.sseconds\nmsgid \"%s second\"\nmsgid_plural \"%s seconds\"\n"
                                            "msgstr[0] \"%s seconde\"\nmsgstr[1] \"%s secondes\"\n"
                                << QStringList{"%s seconde", "%s secondes"};
    QTest::newRow("a form missing") << Header + "#: u.sseconds\nmsgid \"%s second\"\nmsgid_plural \"%s seconds\"\n"
                                                "msgstr[0] \"%s seconde\"\n"
                                    << QStringList{};
    QTest::newRow("a form empty") << Header + "#: u.sseconds\nmsgid \"%s second\"\nmsgid_plural \"%s seconds\"\n"
                                              "msgstr[0] \"%s seconde\"\nmsgstr[1] \"\"\n"
                                  << QStringList{};
    QTest::newRow("fuzzy") << Header + "#: u.sseconds\n#, fuzzy\nmsgid \"%s second\"\nmsgid_plural \"%s seconds\"\n"
                                       "msgstr[0] \"%s seconde\"\nmsgstr[1] \"%s secondes\"\n"
                           << QStringList{};
    // The entry has a good translation, but without msgid_plural there is nothing to choose by
    // number, so the list is empty.
    QTest::newRow("not a plural entry") << Header + "#: u.sseconds\nmsgid \"%s seconds\"\nmsgstr \"%s secondes\"\n"
                                        << QStringList{};
}

void tst_uPOFile::TranslateForms_OnlyWhole()
{
    QFETCH(QString, Entry);
    QFETCH(QStringList, Forms);
    TPOFile Catalogue;
    Catalogue.LoadFromText(Entry);
    // The entries spell the key in small letters; the capitals check that this lookup ignores case
    // as Translate does.
    QCOMPARE(Catalogue.TranslateForms(QStringLiteral("U.SSECONDS")), Forms);
}

namespace {
// The part of the key before the dot is the unit name that the test hands to
// TranslateResourceStrings.
TResourceString sTestMinutes("tst_upofile.sminutes", "%s minute", "%s minutes");
} // namespace

void tst_uPOFile::PluralResourceString_TakesTheCataloguesForms()
{
    // Before any catalogue is applied, the two English texts follow the English rule, under which
    // 0 is plural.
    QCOMPARE(sTestMinutes.Text(1), QStringLiteral("%s minute"));
    QCOMPARE(sTestMinutes.Text(0), QStringLiteral("%s minutes"));
    TPOFile Catalogue;
    Catalogue.LoadFromText(
        QStringLiteral("msgid \"\"\nmsgstr \"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && "
                       "n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\\n\"\n\n"
                       "#: tst_upofile.sminutes\nmsgid \"%s minute\"\nmsgid_plural \"%s minutes\"\n"
                       "msgstr[0] \"%s minuta\"\nmsgstr[1] \"%s minuty\"\nmsgstr[2] \"%s minut\"\n"));
    TranslateResourceStrings(Catalogue, QStringLiteral("tst_upofile"));
    // The three numbers reach all three forms: 1 takes form 0, 3 ends in 2 to 4 and takes form 1,
    // 5 takes form 2.
    QCOMPARE(sTestMinutes.Text(1), QStringLiteral("%s minuta"));
    QCOMPARE(sTestMinutes.Text(3), QStringLiteral("%s minuty"));
    QCOMPARE(sTestMinutes.Text(5), QStringLiteral("%s minut"));
    QCOMPARE(sTestMinutes.Text(), QStringLiteral("%s minuta"));
    // The string is global, so it is put back. The rule must go back with the texts: the
    // catalogue's rule would ask for form 2 for the number 5, and English has only two forms.
    sTestMinutes.ResetText();
    QCOMPARE(sTestMinutes.Text(5), QStringLiteral("%s minutes"));
}

#include "tst_uPOFile.moc"
