// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuTexts.h"
#include "base/uResourceStrings.h"
#include "base/uTextFile.h"
#include "i18n/uLanguages.h"
#include "i18n/uTranslationKit.h"
#include "ui/uImageList.h"
#include "ui/uLanguageMenu.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Drives the language code from single functions up to the finished menu. Small helpers write
// translation files into temporary folders, or point at the fixture folder, and the tests check
// what is read from them. Reading file names and headers comes first, then scanning a folder into
// a sorted list, then choosing and loading a language, and last the menu and the restart notice
// built from that list. Translators, resource strings and the layout direction belong to the whole
// process, so they are reset around the tests. This string is the sample that shows whether a
// translation took effect.
TResourceString sTestHello("tst_i18n.shello", "Hello");

namespace {
// The macro has to expand to a plain string literal, because it is joined to the rest of the path
// at compile time. The constants below it are built from this one at start-up, in order of
// definition, so it has to stay above them.
const QString FixtureLanguages = QStringLiteral(VORNAK_FIXTURES_DIR "/i18n/Languages");
const QString FixtureFlags = FixtureLanguages + QStringLiteral("/Flags");
// What the code appends after a folder: the platform's own delimiter.
const QString Sep = QDir::separator();

// A header entry whose pieces are the given lines, each ending in the escape of a line break.
QByteArray HeaderOf(const QStringList& Fields)
{
    // The first piece, on the msgstr line, is empty, so the fields start on the line after it. The
    // field X-Country: DE becomes the line "X-Country: DE\n", where \n is a backslash and a
    // letter, not a real line break. Fields are not escaped here, so a caller who wants a quote
    // inside a value has to write the backslash too.
    QString Text = QStringLiteral("msgid \"\"\nmsgstr \"\"\n");
    for (const QString& Field : Fields)
        Text += u'"' + Field + QLatin1String("\\n\"\n");
    return Text.toUtf8();
}

QByteArray LanguageFile(const QString& Name, const QString& Native, const QString& Country,
                        const QString& CountryName = QString(), const QString& Translators = QString())
{
    // An empty argument leaves its line out altogether instead of writing a field without a value.
    // With all arguments empty the result is still a header, just without fields, and SortOrder
    // relies on that to get languages without a name.
    QStringList Fields;
    if (!Name.isEmpty())
        Fields << QLatin1String("X-Language-Name: ") + Name;
    if (!Native.isEmpty())
        Fields << QLatin1String("X-Language-Name-Native: ") + Native;
    if (!Country.isEmpty())
        Fields << QLatin1String("X-Country: ") + Country;
    if (!CountryName.isEmpty())
        Fields << QLatin1String("X-Country-Name: ") + CountryName;
    if (!Translators.isEmpty())
        Fields << QLatin1String("X-Translators: ") + Translators;
    return HeaderOf(Fields);
}

bool WriteFile(const QString& FileName, const QByteArray& Bytes)
{
    return WriteFileBytes(FileName, Bytes);
}

QAction* ItemOf(const QMenu& Menu, const QString& Text)
{
    // The text has to match exactly, case and accents included, and the first match wins. A miss
    // returns null, and the tests use the result at once, so a changed caption has to be changed
    // in those calls as well.
    for (QAction* Item : Menu.actions())
        if (Item->text() == Text)
            return Item;
    return nullptr;
}

// Sources with nothing from outside but the given pieces.
TLanguageSources Sources(const QStringList& Arguments, const QString& Lang, const QString& LocaleID)
{
    // The last member is the language part of the locale: de_DE is cut at index 2 and gives de.
    // Without an underscore indexOf returns -1, and left(-1) returns the whole string, so a bare
    // de stays de.
    return {Arguments, Lang, LocaleID, LocaleID.left(LocaleID.indexOf(u'_'))};
}
} // namespace

// Qt Test runs the private slots in the order of their declaration and takes the rows for a slot
// from the one with the same name plus _data. init and cleanup are special names: they run around
// each test, and for a test with data around each row. Several slots share their name with the
// free function they test, which is why the calls inside carry a leading ::.
class tst_uLanguages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void LanguageCodeFromFileName_data();
    void LanguageCodeFromFileName();
    void UnescapePOString_data();
    void UnescapePOString();
    void ReadPOHeaderKeepsOnePiecePerLine();
    void ReadLanguageInfo_data();
    void ReadLanguageInfo();
    void SmallFunctions();
    void RightToLeft_data();
    void RightToLeft();
    void FindLanguageFile();
    void ScanLanguagesOfTheFixture();
    void ScanListsOnlyLanguageFiles();
    void SortOrder();
    void FindLanguage();
    void Initialize_data();
    void Initialize();
    void UnreadableTranslationFileIsSkipped();
    void MenuWithEmptyCatalogue();
    void MenuWithFullCatalogue();
    void MenuCheckMark_data();
    void MenuCheckMark();
    void MenuClicks();
    void FlagsWithoutImageListAndBadFlags();
    void ImageListFitsOtherSizes();
    void Notice_data();
    void Notice();
};

void tst_uLanguages::init()
{
    // A test that loads a language changes the texts and the direction for the whole process.
    // Without this reset a row that expects Hello could still see Hallo from the row before it.
    RemoveTranslators();
    ResetAllResourceStrings();
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

void tst_uLanguages::cleanup()
{
    // The provider goes first, so that no later test is fed the arguments or the locale of this
    // one. Calling init again means nothing stays installed after the last test either.
    SetLanguageSourcesProvider({});
    init();
}

void tst_uLanguages::LanguageCodeFromFileName_data()
{
    // The code is the part between the last two dots of the bare file name, and its own case is
    // kept, so Main.De.PO gives De. Without two dots or the po extension the result is empty.
    QTest::addColumn<QString>("FileName");
    QTest::addColumn<QString>("Code");
    QTest::newRow("code") << "/x/Main.de.po"
                          << "de";
    QTest::newRow("code with country") << "/x/Main.pt_BR.po"
                                       << "pt_BR";
    QTest::newRow("three dots") << "/x/a.b.de.po"
                                << "de";
    QTest::newRow("extension without case") << "/x/Main.De.PO"
                                            << "De";
    QTest::newRow("one dot only") << "/x/de.po"
                                  << "";
    QTest::newRow("not po") << "/x/Main.de.pot"
                            << "";
    QTest::newRow("dot in the folder only") << "/x.de/Main.po"
                                            << "";
    // Both kinds of slash have to end the folder part, whatever the platform. If only the forward
    // slash counted, the last two dots here would enclose de\Main, and that would pass for a code.
    QTest::newRow("backslash folders") << "C:\\x.de\\Main.po"
                                       << "";
}

void tst_uLanguages::LanguageCodeFromFileName()
{
    QFETCH(QString, FileName);
    QFETCH(QString, Code);
    // The leading :: is needed, because inside the class the plain name means this test method,
    // which hides the free function.
    QCOMPARE(::LanguageCodeFromFileName(FileName), Code);
}

void tst_uLanguages::UnescapePOString_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("plain") << "a b"
                           << "a b";
    // Two levels of escaping meet here. The C++ literal stands for the text \"x\" \\, and taking
    // one backslash off each pair leaves "x" followed by a blank and a single backslash.
    QTest::newRow("quote and backslash") << "\\\"x\\\" \\\\"
                                         << "\"x\" \\";
    // Only n and t have a meaning of their own in these rows. A line break comes out as two
    // characters, so a\nb grows to four characters: a, CR, LF, b.
    QTest::newRow("line break is CR LF") << "a\\nb"
                                         << "a\r\nb";
    QTest::newRow("tab") << "a\\tb"
                         << "a\tb";
    // An escaped r is not a carriage return here, it is just the letter r, so \r\x gives rx.
    QTest::newRow("other escape gives the character") << "\\r\\x"
                                                      << "rx";
    QTest::newRow("backslash at the end dropped") << "ab\\"
                                                  << "ab";
}

void tst_uLanguages::UnescapePOString()
{
    QFETCH(QString, Text);
    QFETCH(QString, Expected);
    QCOMPARE(::UnescapePOString(Text), Expected);
}

void tst_uLanguages::ReadPOHeaderKeepsOnePiecePerLine()
{
    QTemporaryDir Dir;
    const QString FileName = Dir.filePath(QStringLiteral("Main.de.po"));
    // The list gets one entry for each quoted line and not one for each line of text. The second
    // piece contains two escaped breaks and still stays one entry, and the empty piece is kept as
    // an empty entry. The blank line ends the header, so nothing of the x entry gets in.
    QVERIFY(WriteFile(FileName, "# comment\r\nmsgid \"\"\r\nmsgstr \"first\\n\"\r\n\"a\\nb\\n\"\r\n\"\"\r\n\r\n"
                                "msgid \"x\"\r\nmsgstr \"y\"\r\n"));
    // The list starts out filled to show that reading replaces its content and does not append to
    // it.
    QStringList Lines{QStringLiteral("stale")};
    QVERIFY(ReadPOHeader(FileName, Lines));
    QCOMPARE(Lines, QStringList({"first\r\n", "a\r\nb\r\n", ""}));

    // A file whose first entry has a non-empty msgid has no header. The call then returns false
    // and also empties the list, so the lines from the successful read above cannot be taken for
    // this file's.
    QVERIFY(WriteFile(FileName, "msgid \"x\"\nmsgstr \"y\"\n"));
    QVERIFY(!ReadPOHeader(FileName, Lines));
    QVERIFY(Lines.isEmpty());
    QVERIFY(!ReadPOHeader(Dir.filePath(QStringLiteral("missing.de.po")), Lines));
}

void tst_uLanguages::ReadLanguageInfo_data()
{
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QByteArray>("Bytes");
    QTest::addColumn<bool>("Result");
    QTest::addColumn<QString>("Caption");
    QTest::addColumn<QString>("Country");
    QTest::addColumn<QString>("Translators");

    // A header with the fields the reader knows, used for the plain case, for the file name
    // without a code and for the byte-order mark, so these rows differ only in what surrounds the
    // header.
    const QByteArray German = HeaderOf({"Language: de", "X-Language-Name: German", "X-Language-Name-Native: Deutsch",
                                        "X-Country: DE", "X-Country-Name: Germany", "X-Translators: Anna"});
    QTest::newRow("complete") << "Main.de.po" << German << true << "German - Deutsch"
                              << "DE"
                              << "Anna";
    // The header is complete, but de.po has just one dot and so yields no code. The file is
    // refused before its fields count, and the caption falls back to the empty code in brackets.
    QTest::newRow("no code in the name: not read") << "de.po" << German << false << "[]"
                                                   << ""
                                                   << "";
    QTest::newRow("field names without case")
        << "Main.de.po" << HeaderOf({"x-language-name: German", "X-COUNTRY: DE"}) << true << "German"
        << "DE"
        << "";
    // Blanks and tabs are cut from both ends of a value. If they stayed, the caption would be
    // padded, and a country with a tab in it would not lead to its flag file.
    QTest::newRow("blanks around values")
        << "Main.de.po" << HeaderOf({"X-Language-Name:   German  ", "X-Country:\tDE"}) << true << "German"
        << "DE"
        << "";
    QTest::newRow("escaped quotes") << "Main.de.po" << HeaderOf({"X-Language-Name: \\\"Ger\\\"man"}) << true
                                    << "\"Ger\"man"
                                    << ""
                                    << "";
    // The native name alone is not enough for a caption. Without the English name the code in
    // brackets is shown, even though Deutsch has been read.
    QTest::newRow("no language name: [code]")
        << "Main.de.po" << HeaderOf({"X-Language-Name-Native: Deutsch", "X-Country: DE"}) << true << "[de]"
        << "DE"
        << "";
    // Both names begin with the name of another field: X-Language-Name-Native with
    // X-Language-Name, X-Country-Name with X-Country. A field has to match up to its colon,
    // otherwise the native name would end up as the language name.
    QTest::newRow("native and country name are other fields")
        << "Main.de.po" << HeaderOf({"X-Language-Name-Native: Deutsch", "X-Country-Name: Germany"}) << true << "[de]"
        << ""
        << "";
    QTest::newRow("later line overwrites")
        << "Main.de.po" << HeaderOf({"X-Language-Name: German", "X-Language-Name: Deutsch"}) << true << "Deutsch"
        << ""
        << "";
    // Keywords are matched with case and at the very start of a line, unlike the field names
    // inside the header. The result is false here, yet the caption is [de], because the code comes
    // from the file name and is filled in anyway.
    QTest::newRow("upper-case keyword: no header")
        << "Main.de.po" << QByteArray("MSGID \"\"\nmsgstr \"\"\n\"X-Language-Name: German\\n\"\n") << false << "[de]"
        << ""
        << "";
    QTest::newRow("indented msgid: no header")
        << "Main.de.po" << QByteArray(" msgid \"\"\nmsgstr \"\"\n\"X-Language-Name: German\\n\"\n") << false << "[de]"
        << ""
        << "";
    QTest::newRow("indented msgstr: no header")
        << "Main.de.po" << QByteArray("msgid \"\"\n msgstr \"\"\n\"X-Language-Name: German\\n\"\n") << false << "[de]"
        << ""
        << "";
    // A piece has to start in the first column. The indented line ends the header, so the country
    // read before it is kept and the language name after it is lost, while the result remains
    // true.
    QTest::newRow("indented piece ends the header")
        << "Main.de.po"
        << QByteArray("msgid \"\"\nmsgstr \"\"\n\"X-Country: DE\\n\"\n  \"X-Language-Name: German\\n\"\n") << true
        << "[de]"
        << "DE"
        << "";
    // Pieces count only from the msgstr line on. A quoted line before it still belongs to the
    // msgid, so the name Wrong is passed over, and so is the comment line.
    QTest::newRow("lines between msgid and msgstr ignored")
        << "Main.de.po"
        << QByteArray("msgid \"\"\n\"X-Language-Name: Wrong\\n\"\n#: x\nmsgstr \"X-Language-Name: German\\n\"\n")
        << true << "German"
        << ""
        << "";
    QTest::newRow("first piece on the msgstr line")
        << "Main.de.po" << QByteArray("msgid \"\"\nmsgstr \"X-Country: FR\\n\"\n\"X-Language-Name: French\\n\"\n")
        << true << "French"
        << "FR"
        << "";
    QTest::newRow("Language-Team is not Language")
        << "Main.de.po" << HeaderOf({"Language-Team: German team <x@example.org>", "X-Language-Name: German"}) << true
        << "German"
        << ""
        << "";
    // The mark stands in front of the first msgid. Since that keyword has to start the line, the
    // header would not be recognised unless the mark were skipped.
    QTest::newRow("byte-order mark") << "Main.de.po"
                                     << "\xef\xbb\xbf" + German << true << "German - Deutsch"
                                     << "DE"
                                     << "Anna";
}

void tst_uLanguages::ReadLanguageInfo()
{
    QFETCH(QString, Name);
    QFETCH(QByteArray, Bytes);
    QFETCH(bool, Result);
    QFETCH(QString, Caption);
    QFETCH(QString, Country);
    QFETCH(QString, Translators);
    QTemporaryDir Dir;
    const QString FileName = Dir.filePath(Name);
    QVERIFY(WriteFile(FileName, Bytes));
    TLanguageInfo Info;
    // The record starts with a leftover country, and the rows that expect an empty one prove that
    // it is cleared, also where reading fails. Otherwise a reused record would carry the country
    // of one language over to the next.
    Info.Country = QStringLiteral("stale");
    QCOMPARE(::ReadLanguageInfo(FileName, Info), Result);
    // The file name is filled in whether or not a header was found.
    QCOMPARE(Info.FileName, FileName);
    QCOMPARE(TLanguages::GetLanguageCaption(Info), Caption);
    QCOMPARE(Info.Country, Country);
    QCOMPARE(Info.Translators, Translators);
}

void tst_uLanguages::SmallFunctions()
{
    // The country is put into lower case and .png is added. A delimiter is inserted only if the
    // folder does not already end in one, and the next two calls show that a slash and a backslash
    // both count as one.
    QCOMPARE(FlagFileNameOf(QStringLiteral("/p/Flags"), QStringLiteral("DE")), "/p/Flags" + Sep + "de.png");
    QCOMPARE(FlagFileNameOf(QStringLiteral("/p/Flags/"), QStringLiteral("Pt")), QStringLiteral("/p/Flags/pt.png"));
    QCOMPARE(FlagFileNameOf(QStringLiteral("C:\\p\\Flags\\"), QStringLiteral("FR")),
             QStringLiteral("C:\\p\\Flags\\fr.png"));
    QCOMPARE(ExtractLanguagePart(QStringLiteral("pt_BR")), QStringLiteral("pt"));
    QCOMPARE(ExtractLanguagePart(QStringLiteral("de_DE.UTF-8")), QStringLiteral("de"));
    // Without an underscore there is no separate language part, so the result is empty and not the
    // code itself. That differs from Sources above, where a locale without an underscore is its
    // own language.
    QCOMPARE(ExtractLanguagePart(QStringLiteral("de")), QString());

    // The caption grows with what is known: the code in brackets, then the English name alone,
    // then both names joined by a dash.
    TLanguageInfo Info;
    Info.Code = QStringLiteral("de");
    QCOMPARE(TLanguages::GetLanguageCaption(Info), QStringLiteral("[de]"));
    Info.LanguageName = QStringLiteral("German");
    QCOMPARE(TLanguages::GetLanguageCaption(Info), QStringLiteral("German"));
    Info.LanguageNameNative = QStringLiteral("Deutsch");
    QCOMPARE(TLanguages::GetLanguageCaption(Info), QStringLiteral("German - Deutsch"));
}

void tst_uLanguages::RightToLeft_data()
{
    QTest::addColumn<QString>("ID");
    QTest::addColumn<bool>("RightToLeft");
    for (const char* Code : {"ar", "he", "yi", "dv", "ps", "az", "fa", "ks", "ku", "pa", "sd", "tk", "ug", "ur"})
        QTest::newRow(Code) << QString::fromLatin1(Code) << true;
    QTest::newRow("ar_SA") << "ar_SA" << true;
    QTest::newRow("AR-sa") << "AR-sa" << true;
    QTest::newRow("he_IL.UTF-8") << "he_IL.UTF-8" << true;
    // The language part ends at the first separator of any kind. Cutting only at the underscore
    // would leave fa-x, which is not in the list of languages.
    QTest::newRow("dash before underscore") << "fa-x_y" << true;
    QTest::newRow("de_DE") << "de_DE" << false;
    // The language part is compared as a whole. A test for the beginning ar would wrongly turn
    // this one around.
    QTest::newRow("arabic spelled out") << "arabic" << false;
    QTest::newRow("ar with an encoding") << "ar.UTF-8" << true;
    QTest::newRow("ur with a modifier") << "ur@x" << true;
    QTest::newRow("empty") << "" << false;
}

void tst_uLanguages::RightToLeft()
{
    QFETCH(QString, ID);
    QFETCH(bool, RightToLeft);
    QCOMPARE(IsRightToLeftLanguage(ID), RightToLeft);
}

void tst_uLanguages::FindLanguageFile()
{
    QString FileName = QStringLiteral("stale");
    // The code is compared without case, but the result carries the name as it stands on disk: DE
    // finds Main.de.po.
    QVERIFY(::FindLanguageFile(FixtureLanguages, QStringLiteral("DE"), FileName));
    QCOMPARE(FileName, FixtureLanguages + Sep + "Main.de.po");
    // There is a file for pt, but this function does not shorten pt_BR to reach it. Trying the
    // shorter code is a later step, covered by Initialize. A miss also empties the name, so the
    // caller is not left with the file of the search before.
    QVERIFY(!::FindLanguageFile(FixtureLanguages, QStringLiteral("pt_BR"), FileName));
    QCOMPARE(FileName, QString());
    QVERIFY(!::FindLanguageFile(FixtureLanguages, QString(), FileName));
    // A code is taken literally, never as a wildcard.
    QVERIFY(!::FindLanguageFile(FixtureLanguages, QStringLiteral("*"), FileName));
    QVERIFY(!::FindLanguageFile(FixtureLanguages, QStringLiteral("d?"), FileName));
    QVERIFY(!::FindLanguageFile(FixtureLanguages + QStringLiteral("/missing"), QStringLiteral("de"), FileName));
}

void tst_uLanguages::ScanLanguagesOfTheFixture()
{
    TLanguages Catalogue;
    Catalogue.ScanLanguages(FixtureLanguages, FixtureFlags);
    // LCLStrConsts holds files of the same pattern but is a subfolder: never listed.
    QCOMPARE(Catalogue.LanguageList().size(), 3);
    QStringList Captions;
    for (const TLanguageInfo& Info : Catalogue.LanguageList())
        Captions << TLanguages::GetLanguageCaption(Info);
    // The order is that of the English names and does not depend on how the file system lists the
    // folder.
    QCOMPARE(Captions, QStringList({"French - Français", "German - Deutsch", "Portuguese - Português"}));
    const TLanguageInfo& German = Catalogue.LanguageList()[1];
    QCOMPARE(German.Code, QStringLiteral("de"));
    QCOMPARE(German.FileName, FixtureLanguages + Sep + "Main.de.po");
    QCOMPARE(German.FlagFileName, FixtureFlags + Sep + "de.png");
    QCOMPARE(German.Language, QStringLiteral("de"));
    QCOMPARE(German.CountryName, QStringLiteral("Germany"));
    QCOMPARE(German.Translators, QStringLiteral("Anna Beispiel <anna@example.org>"));

    // A second scan replaces the list.
    Catalogue.ScanLanguages(FixtureLanguages + QStringLiteral("/missing"), FixtureFlags);
    // A folder that does not exist gives an empty list, and the three languages from the first
    // scan are gone.
    QVERIFY(Catalogue.LanguageList().isEmpty());
}

void tst_uLanguages::ScanListsOnlyLanguageFiles()
{
    // Only two of these five files are languages. de.po has no code in its name, Main.fr.po has no
    // header and Main.it.pot has the wrong extension, while the upper-case PO is accepted.
    QTemporaryDir Dir;
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("de.po")), LanguageFile("German", "", "")));
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("Main.de.PO")), LanguageFile("German", "", "")));
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("Main.fr.po")), "msgid \"x\"\nmsgstr \"y\"\n")); // no header
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("Main.it.pot")), LanguageFile("Italian", "", "")));
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("Main.nl.po")), LanguageFile("Dutch", "", "")));
    TLanguages Catalogue;
    Catalogue.ScanLanguages(Dir.path(), Dir.path());
    QStringList Codes;
    for (const TLanguageInfo& Info : Catalogue.LanguageList())
        Codes << Info.Code + u':' + Info.FlagFileName;
    // Nothing follows the colons because these headers name no country, so there is no flag file
    // name. Dutch comes before German, hence nl before de.
    QCOMPARE(Codes, QStringList({"nl:", "de:"}));
}

void tst_uLanguages::SortOrder()
{
    QTemporaryDir Dir;
    // The names German and german differ on purpose. With case the capital would come first and
    // put de_CH ahead of de. Without case the names are equal, and Germany comes before
    // Switzerland.
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("A.de_CH.po")), LanguageFile("German", "", "", "Switzerland")));
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("A.de.po")), LanguageFile("german", "", "", "Germany")));
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("A.fr.po")), LanguageFile("French", "", "")));
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("A.xb.po")), LanguageFile("", "", "")));
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("A.xa.po")), LanguageFile("", "", "")));
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("B.pt.po")), LanguageFile("Portuguese", "", "", "Portugal")));
    // Brazil before Portugal puts pt_BR ahead of pt, although the codes alone would sort the other
    // way round. So the country name is compared before the code.
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("A.pt_BR.po")), LanguageFile("Portuguese", "", "", "Brazil")));
    TLanguages Catalogue;
    Catalogue.ScanLanguages(Dir.path(), Dir.path());
    QStringList Codes;
    for (const TLanguageInfo& Info : Catalogue.LanguageList())
        Codes << Info.Code;
    // No name first (then by code), French before both Germans, equal names (case aside) by country.
    QCOMPARE(Codes, QStringList({"xa", "xb", "fr", "de", "de_CH", "pt_BR", "pt"}));
}

void tst_uLanguages::FindLanguage()
{
    QTemporaryDir Dir;
    // Both files have the code de. By file name A.de.po would come first, but its country name
    // moves it behind B.de.po, so the search has to return the entry with Zweite: the first match
    // in sorted order.
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("B.de.po")), LanguageFile("German", "Zweite", "")));
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("A.de.po")), LanguageFile("German", "Erste", "", "Austria")));
    // These two codes are also the words for the settings AUTOMATIC and DEFAULT. The scan lists
    // such files, which makes four entries, but a search by code refuses them in any case, so a
    // setting word cannot select a file.
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("A.automatic.po")), LanguageFile("Auto", "", "")));
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("A.Default.po")), LanguageFile("Def", "", "")));
    TLanguages Catalogue;
    Catalogue.ScanLanguages(Dir.path(), Dir.path());
    QCOMPARE(Catalogue.LanguageList().size(), 4);

    TLanguageInfo Info;
    QVERIFY(Catalogue.FindLanguage(QStringLiteral("DE"), Info));
    QCOMPARE(Info.LanguageNameNative, QStringLiteral("Zweite")); // no country name sorts first
    for (const char* Code : {"AUTOMATIC", "automatic", "DEFAULT", "Default"}) {
        QVERIFY(!Catalogue.FindLanguage(QLatin1String(Code), Info));
        // A failed search also clears the record, which still held the German entry from the call
        // above.
        QCOMPARE(Info.FileName, QString());
    }
    QVERIFY(!Catalogue.FindLanguage(QStringLiteral("fr"), Info));
}

void tst_uLanguages::Initialize_data()
{
    // A row gives the two settings, then the outside sources (command line, LANG, locale), then
    // what is expected. The program's text and Qt's text have columns of their own, because they
    // come from different files and one can be found without the other.
    QTest::addColumn<QString>("Setting");
    QTest::addColumn<QString>("BiDi");
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<QString>("Lang");
    QTest::addColumn<QString>("Locale");
    QTest::addColumn<QString>("Hello");  // the program's text
    QTest::addColumn<QString>("Cancel"); // Qt's text
    QTest::addColumn<bool>("RightToLeft");

    const QStringList None;
    // DEFAULT means the built-in English, so the sources are not followed, although all three of
    // them ask for German here.
    QTest::newRow("DEFAULT ignores the command line") << "DEFAULT"
                                                      << "AUTO" << QStringList{"--LANG=de"} << "de"
                                                      << "de_DE"
                                                      << "Hello"
                                                      << "Cancel" << false;
    QTest::newRow("Default in another case") << "Default"
                                             << "" << QStringList{"--LANG=de"} << ""
                                             << "de_DE"
                                             << "Hello"
                                             << "Cancel" << false;
    QTest::newRow("setting beats the command line") << "de"
                                                    << "AUTO" << QStringList{"--LANG=fr"} << "fr"
                                                    << "fr_FR"
                                                    << "Hallo"
                                                    << "Abbrechen" << false;
    QTest::newRow("setting ID falls back to its code") << "de_DE"
                                                       << "" << None << ""
                                                       << ""
                                                       << "Hallo"
                                                       << "Abbrechen" << false;
    // The two files are looked up separately. The program has nothing for pt_BR and falls back to
    // pt, while the toolkit does have a pt_BR file, and that one wins over its pt file. With pt_PT
    // in the next row both end up at pt.
    QTest::newRow("toolkit file by ID first") << "pt_BR"
                                              << "" << None << ""
                                              << ""
                                              << "Olá"
                                              << "Cancelar (pt_BR)" << false;
    QTest::newRow("toolkit file by code") << "pt_PT"
                                          << "" << None << ""
                                          << ""
                                          << "Olá"
                                          << "Cancelar (pt)" << false;
    // An empty setting works like AUTOMATIC, the switch is accepted in lower case, and the command
    // line comes before LANG. Cancel stays English, which shows that the program's French loads
    // even when no toolkit text does.
    QTest::newRow("empty setting, --lang=fr") << ""
                                              << "" << QStringList{"--lang=fr"} << "de"
                                              << "de_DE"
                                              << "Bonjour"
                                              << "Cancel" << false;
    // The switch may carry its value after an equals sign or as the next argument. This row and
    // the one after it swap the two forms, so that it is the position which decides and not the
    // form.
    QTest::newRow("later switch: fr") << "AUTOMATIC"
                                      << "" << QStringList{"--LANG", "de", "--LANG=fr"} << ""
                                      << ""
                                      << "Bonjour"
                                      << "Cancel" << false;
    QTest::newRow("later switch: de") << "AUTOMATIC"
                                      << "" << QStringList{"--LANG=fr", "--LANG", "de"} << ""
                                      << ""
                                      << "Hallo"
                                      << "Abbrechen" << false;
    // A switch without a value counts as not given. LANG is asked next, before the locale, so the
    // result is French and not German.
    QTest::newRow("--LANG last: LANG decides") << "automatic"
                                               << "" << QStringList{"--LANG"} << "fr"
                                               << "de_DE"
                                               << "Bonjour"
                                               << "Cancel" << false;
    QTest::newRow("LANG with encoding falls back to its code") << "AUTOMATIC"
                                                               << "" << None << "de_DE.UTF-8"
                                                               << "fr_FR"
                                                               << "Hallo"
                                                               << "Abbrechen" << false;
    QTest::newRow("system locale") << "AUTOMATIC"
                                   << "" << None << ""
                                   << "de_AT"
                                   << "Hallo"
                                   << "Abbrechen" << false;
    // The word has its special meaning only as a setting. On the command line it is an ordinary
    // code without a file, and the search stops there: LANG says de, yet the texts stay English.
    QTest::newRow("command-line DEFAULT is a language ID") << "AUTOMATIC"
                                                           << "" << QStringList{"--LANG=DEFAULT"} << "de"
                                                           << "de_DE"
                                                           << "Hello"
                                                           << "Cancel" << false;
    // The direction follows the language that was asked for, not the file that was loaded. Without
    // an Arabic file the texts are English, but the layout still runs from right to left.
    QTest::newRow("ar_SA without Arabic file: English, right to left") << "AUTOMATIC"
                                                                       << "AUTO" << None << ""
                                                                       << "ar_SA"
                                                                       << "Hello"
                                                                       << "Cancel" << true;
    QTest::newRow("setting he: right to left") << "he"
                                               << "" << None << ""
                                               << ""
                                               << "Hello"
                                               << "Cancel" << true;
    QTest::newRow("rtl in lower case") << "de"
                                       << "rtl" << None << ""
                                       << ""
                                       << "Hallo"
                                       << "Abbrechen" << true;
    QTest::newRow("LTR beats an RTL language") << "ar"
                                               << "LTR" << None << ""
                                               << ""
                                               << "Hello"
                                               << "Cancel" << false;
    // A direction that is not recognised does not act like AUTO. If it did, ar would turn the
    // layout around.
    QTest::newRow("unknown direction leaves it alone") << "ar"
                                                       << "sideways" << None << ""
                                                       << ""
                                                       << "Hello"
                                                       << "Cancel" << false;
    QTest::newRow("DEFAULT with RTL") << "DEFAULT"
                                      << "RTL" << None << ""
                                      << ""
                                      << "Hello"
                                      << "Cancel" << true;
    // The code is compared with names in the folder and is not joined to it as a path, so a code
    // containing folders finds nothing.
    QTest::newRow("a path as code stays in the folder") << "../Languages/LCLStrConsts/lclstrconsts.de"
                                                        << "" << None << ""
                                                        << ""
                                                        << "Hello"
                                                        << "Cancel" << false;
}

void tst_uLanguages::Initialize()
{
    QFETCH(QString, Setting);
    QFETCH(QString, BiDi);
    QFETCH(QStringList, Arguments);
    QFETCH(QString, Lang);
    QFETCH(QString, Locale);
    QFETCH(QString, Hello);
    QFETCH(QString, Cancel);
    QFETCH(bool, RightToLeft);

    // The provider has to be in place before Initialize, which takes the sources from it. The
    // function holds copies of the row's values, so it does not depend on the local variables.
    SetLanguageSourcesProvider([=] { return Sources(Arguments, Lang, Locale); });
    TLanguages Catalogue;
    Catalogue.Initialize(FixtureLanguages, Setting, BiDi);
    // The setting is read back as it was given, in its own case, and not as the language that was
    // detected. Only an empty one is replaced, by AUTOMATIC for the language and AUTO for the
    // direction.
    QCOMPARE(Catalogue.LanguageCode(), Setting.isEmpty() ? QStringLiteral("AUTOMATIC") : Setting);
    QCOMPARE(Catalogue.BiDiCode(), BiDi.isEmpty() ? QStringLiteral("AUTO") : BiDi);
    QCOMPARE(sTestHello.Text(), Hello);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), Cancel);
    // A translator is installed exactly in the rows where the program's text changes. A language
    // without a file must not leave an empty one behind.
    QCOMPARE(InstalledTranslator() != nullptr, Hello != QLatin1String("Hello"));
    // The direction for the windows; an unknown setting leaves the application's (left to right here).
    QCOMPARE(Catalogue.LayoutDirection().value_or(Qt::LeftToRight), RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

void tst_uLanguages::UnreadableTranslationFileIsSkipped()
{
#ifndef Q_OS_UNIX
    QSKIP("Unreadable files are made with POSIX permissions");
#else
    // Root reads any file, so the case runs as an unprivileged user: this same function in a child.
    if (geteuid() == 0) {
        // The folder belongs to this run and is removed when the block is left. It therefore has
        // to outlive the child process, which works on the file inside it.
        QTemporaryDir Dir;
        QVERIFY(
            QFile::copy(FixtureLanguages + QStringLiteral("/Main.de.po"), Dir.filePath(QStringLiteral("Main.de.po"))));
        // A temporary folder is open to its owner only. The child runs as another user and has to
        // be able to enter and list it, so that only the file itself, with mode 0, is out of
        // reach.
        QVERIFY(chmod(QFile::encodeName(Dir.path()).constData(), 0755) == 0);
        QVERIFY(chmod(QFile::encodeName(Dir.filePath(QStringLiteral("Main.de.po"))).constData(), 0) == 0);
        QProcess Child;
        // Starting from a copy of the current environment keeps what the child needs to run, and
        // the added variable tells it which folder to use.
        QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
        Environment.insert(QStringLiteral("VORNAK_UNREADABLE_DIR"), Dir.path());
        Child.setProcessEnvironment(Environment);
        // setpriv gives up the user, the group and the extra groups, then starts this same program
        // with the name of this one test. The child is not root, so it skips this branch and does
        // not start another child.
        Child.start(QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                     QCoreApplication::applicationFilePath(), QStringLiteral("UnreadableTranslationFileIsSkipped")});
        // The wait is limited to a minute, so a child that hangs fails the test instead of
        // blocking it. It also returns false if setpriv could not be started.
        QVERIFY(Child.waitForFinished(60000));
        // A Qt Test program returns the number of failed tests, so zero means the child passed.
        // Its output is used as the failure message, because the reason is known only there.
        QVERIFY2(Child.exitStatus() == QProcess::NormalExit && Child.exitCode() == 0,
                 Child.readAllStandardOutput().constData());
        return;
    }
    QString Folder = qEnvironmentVariable("VORNAK_UNREADABLE_DIR");
    QTemporaryDir Dir;
    // Without the variable the test was started directly by an ordinary user, who can make the
    // unreadable copy alone.
    if (Folder.isEmpty()) {
        Folder = Dir.path();
        QVERIFY(
            QFile::copy(FixtureLanguages + QStringLiteral("/Main.de.po"), Dir.filePath(QStringLiteral("Main.de.po"))));
        QVERIFY(chmod(QFile::encodeName(Dir.filePath(QStringLiteral("Main.de.po"))).constData(), 0) == 0);
    }
    QString FileName;
    // Finding a file needs only its name. This check shows that the folder can be listed, so the
    // failures below come from reading the file and not from missing it.
    QVERIFY(::FindLanguageFile(Folder, QStringLiteral("de"), FileName));
    TLanguages Catalogue;
    Catalogue.Initialize(Folder, QStringLiteral("de"), QString());
    QVERIFY(!Catalogue.LoadTranslation(Folder, QStringLiteral("de"), QString()));
    QVERIFY(!InstalledTranslator());
    QCOMPARE(sTestHello.Text(), QStringLiteral("Hello"));
    // The scan reads the header of a file before listing it, so a file that cannot be opened is
    // left out.
    Catalogue.ScanLanguages(Folder, Folder);
    QVERIFY(Catalogue.LanguageList().isEmpty());
#endif
}

void tst_uLanguages::MenuWithEmptyCatalogue()
{
    TLanguages Catalogue;
    Catalogue.Initialize(FixtureLanguages + QStringLiteral("/missing"), QStringLiteral("DEFAULT"), QString());
    Catalogue.ScanLanguages(FixtureLanguages + QStringLiteral("/missing"), FixtureFlags);
    // The list is declared before the menus, so it is destroyed after them.
    TImageList Flags(16, 11);
    {
        QMenu Menu;
        BuildLanguageMenu(Catalogue, &Menu, &Flags);
        // With no languages there is nothing to detect, so Autodetect and the separator are
        // missing too and only the built-in English is offered.
        QCOMPARE(MenuTexts(Menu), QStringList({"Original (English) [x]"}));
    }
    // The last item depends on this handler being set when the menu is built. That is why the same
    // catalogue gives a longer menu the second time.
    Catalogue.SetOnHowToTranslate([](QObject*) {});
    QMenu Menu;
    BuildLanguageMenu(Catalogue, &Menu, &Flags);
    QCOMPARE(MenuTexts(Menu), QStringList({"Original (English) [x]", "-", "How to translate?"}));
    QCOMPARE(Flags.Count(), 0);
}

void tst_uLanguages::MenuWithFullCatalogue()
{
    SetLanguageSourcesProvider([] { return Sources({}, {}, QStringLiteral("en_US")); });
    TLanguages Catalogue;
    Catalogue.Initialize(FixtureLanguages, QStringLiteral("pt"), QString());
    Catalogue.ScanLanguages(FixtureLanguages, FixtureFlags);
    Catalogue.SetOnHowToTranslate([](QObject*) {});
    TImageList Flags(16, 11);
    QMenu Menu;
    // An item that is already in the menu has to survive: building appends and does not clear.
    Menu.addAction(QStringLiteral("Kept"));
    const TLanguageMenu* LanguageMenu = BuildLanguageMenu(Catalogue, &Menu, &Flags);
    // Portugal's flag file is missing; the checked item never shows a flag.
    QCOMPARE(MenuTexts(Menu),
             QStringList({"Kept", "Original (English)", "Autodetect", "-", "French - Français [flag]",
                          "German - Deutsch [flag]", "Portuguese - Português [x]", "-", "How to translate?"}));
    // Only the French and German pictures are added. Portuguese has no flag file and takes up no
    // place in the list, so the indexes follow the order of the languages that do have one.
    QCOMPARE(Flags.Count(), 2);
    QCOMPARE(Flags.Image(1).pixelColor(0, 0), QColor(0, 0, 0));    // German: black on top
    // Half of 32 x 22 is exactly 16 x 11, so the picture fills its place without a margin and the
    // pixel at the left edge belongs to the flag.
    QCOMPARE(Flags.Image(0).pixelColor(0, 5), QColor(0, 85, 164)); // French, scaled from 32 x 22: blue at the left
    QCOMPARE(Flags.Image(0).size(), QSize(16, 11));
    QCOMPARE(LanguageMenu->ItemCodes(), QStringList({"DEFAULT", "AUTOMATIC", "fr", "de", "pt"}));
    // The number stored in an item is its index in the list of codes, not its position in the
    // menu. German is item 5 of the menu, counted from 0 with Kept and the separator, but its code
    // is at index 3.
    QCOMPARE(ItemOf(Menu, QStringLiteral("German - Deutsch"))->data().toInt(), 3);
}

void tst_uLanguages::MenuCheckMark_data()
{
    QTest::addColumn<QString>("Setting");
    QTest::addColumn<QStringList>("Checked");
    QTest::newRow("DEFAULT") << "DEFAULT" << QStringList{"Original (English)"};
    QTest::newRow("empty") << "" << QStringList{"Autodetect"};
    QTest::newRow("automatic") << "automatic" << QStringList{"Autodetect"};
    // Two files share the code de, so both items are marked. The one without a country name comes
    // first.
    QTest::newRow("code in another case") << "DE" << QStringList{"German - Zweite", "German - Deutsch"};
    // A setting without a matching item marks nothing, and Autodetect does not step in for it.
    QTest::newRow("no such item") << "xx" << QStringList{};
}

void tst_uLanguages::MenuCheckMark()
{
    QFETCH(QString, Setting);
    QFETCH(QStringList, Checked);
    QTemporaryDir Dir;
    QVERIFY(QFile::copy(FixtureLanguages + QStringLiteral("/Main.de.po"), Dir.filePath(QStringLiteral("Main.de.po"))));
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("Other.de.po")), LanguageFile("German", "Zweite", "")));
    // German detected from the locale must not move the mark from Autodetect.
    SetLanguageSourcesProvider([] { return Sources({}, {}, QStringLiteral("de_DE")); });
    TLanguages Catalogue;
    Catalogue.Initialize(Dir.path(), Setting, QString());
    Catalogue.ScanLanguages(Dir.path(), FixtureFlags);
    QMenu Menu;
    BuildLanguageMenu(Catalogue, &Menu, nullptr);
    QStringList Found;
    for (const QAction* Item : Menu.actions())
        if (Item->isChecked())
            Found << Item->text();
    QCOMPARE(Found, Checked);
}

void tst_uLanguages::MenuClicks()
{
    TLanguages Catalogue;
    Catalogue.Initialize(FixtureLanguages, QStringLiteral("de"), QString());
    Catalogue.ScanLanguages(FixtureLanguages, FixtureFlags);
    QStringList Selected;
    QList<QObject*> HowToSenders;
    // The handlers write to the local lists through references, and the second one is set before
    // the menu is built, because its item would be missing otherwise.
    Catalogue.SetOnLanguageSelected([&](const QString& Code) { Selected << Code; });
    Catalogue.SetOnHowToTranslate([&](QObject* Sender) { HowToSenders << Sender; });
    QMenu Menu;
    BuildLanguageMenu(Catalogue, &Menu, nullptr);

    QAction* German = ItemOf(Menu, QStringLiteral("German - Deutsch"));
    German->trigger();
    QVERIFY(German->isChecked()); // the mark shows the language in force, a click does not change it
    ItemOf(Menu, QStringLiteral("French - Français"))->trigger();
    QVERIFY(German->isChecked());
    ItemOf(Menu, QStringLiteral("Original (English)"))->trigger();
    ItemOf(Menu, QStringLiteral("Autodetect"))->trigger();
    // Clicking the language that is already marked is reported as well, so de is in the list. The
    // two fixed items report their setting words and not their captions.
    QCOMPARE(Selected, QStringList({"de", "fr", "DEFAULT", "AUTOMATIC"}));

    QAction* HowTo = ItemOf(Menu, QStringLiteral("How to translate?"));
    HowTo->trigger();
    QCOMPARE(HowToSenders, QList<QObject*>{HowTo});

    // Without handlers a click does nothing.
    Catalogue.SetOnLanguageSelected({});
    Catalogue.SetOnHowToTranslate({});
    // The handlers were removed after the menu was built, and the old items obey at once. So an
    // item has to ask the catalogue at the time of the click and must not keep a handler of its
    // own.
    German->trigger();
    HowTo->trigger();
    QCOMPARE(Selected.size(), 4);
}

void tst_uLanguages::FlagsWithoutImageListAndBadFlags()
{
    QTemporaryDir Dir;
    // The country leads to the flag: DE gives de.png in the folder passed as the second argument
    // of the scan. One flag is valid, one is not a picture and one does not exist, and the last
    // two leave an item without a flag, not a missing item.
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("Main.de.po")), LanguageFile("German", "", "DE")));
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("Main.fr.po")), LanguageFile("French", "", "FR")));
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("Main.nl.po")), LanguageFile("Dutch", "", "NL")));
    QVERIFY(QFile::copy(FixtureFlags + QStringLiteral("/de.png"), Dir.filePath(QStringLiteral("de.png"))));
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("fr.png")), "not a picture"));
    TLanguages Catalogue;
    // With DEFAULT the mark is on the English item. A marked item shows no flag, so German must
    // not be the current language here.
    Catalogue.Initialize(Dir.path(), QStringLiteral("DEFAULT"), QString());
    Catalogue.ScanLanguages(Dir.path(), Dir.path());
    QMenu Menu;
    BuildLanguageMenu(Catalogue, &Menu, nullptr);
    QCOMPARE(MenuTexts(Menu),
             QStringList({"Original (English) [x]", "Autodetect", "-", "Dutch", "French", "German [flag]"}));
    // Without an image list the icon is set on the item directly. value(0) gives an invalid size
    // if the icon is empty, so the comparison fails cleanly instead of reading past the end of the
    // list.
    QCOMPARE(ItemOf(Menu, QStringLiteral("German"))->icon().availableSizes().value(0), QSize(16, 11));
}

void tst_uLanguages::ImageListFitsOtherSizes()
{
    TImageList Flags(16, 11);
    QImage Wide(32, 16, QImage::Format_RGB32);
    Wide.fill(Qt::red);
    QCOMPARE(Flags.Add(Wide), 0);
    // 32 x 16 fits as 16 x 8, centred: the top row stays transparent, proportions are kept.
    const QImage Fitted = Flags.Image(0);
    QCOMPARE(Fitted.size(), QSize(16, 11));
    // The scale is the smaller of 16/32 and 11/16, which is one half, and that leaves 3 of the 11
    // rows empty. The source has no alpha channel, so the transparency of the margin has to come
    // from the list's own picture.
    QCOMPARE(Fitted.pixelColor(8, 0).alpha(), 0);
    QCOMPARE(Fitted.pixelColor(8, 5), QColor(Qt::red));
    QImage Exact(16, 11, QImage::Format_RGB32);
    Exact.fill(Qt::blue);
    QCOMPARE(Flags.Add(Exact), 1);
    QCOMPARE(Flags.Image(1).pixelColor(0, 0), QColor(Qt::blue));
    QVERIFY(!Flags.Icon(1).isNull());
    // Two pictures were added, so index 2 is just past the end and yields an empty icon.
    QVERIFY(Flags.Icon(2).isNull());
}

void tst_uLanguages::Notice_data()
{
    QTest::addColumn<QString>("Code");
    QTest::addColumn<QString>("Expected");
    // The part that all rows share. Its line breaks are CR LF, and the language details follow
    // after an empty line.
    const QString Head =
        QStringLiteral("You have selected a different language.\r\n\r\nPlease restart the application.");
    QTest::newRow("with translators") << "de"
                                      << Head + "\r\n\r\nLanguage: German - Deutsch\r\nTranslators: Anna Beispiel "
                                                "<anna@example.org>";
    QTest::newRow("code in another case") << "DE"
                                          << Head + "\r\n\r\nLanguage: German - Deutsch\r\nTranslators: Anna "
                                                    "Beispiel <anna@example.org>";
    // Without translators their line is left out completely, and no line break remains at the end.
    QTest::newRow("without translators") << "fr" << Head + "\r\n\r\nLanguage: French - Français";
    QTest::newRow("no language name") << "xx" << Head + "\r\n\r\nLanguage: [xx]";
    // The setting words have no entry in the list and neither does a code without a file, so these
    // three rows end after the request to restart.
    QTest::newRow("DEFAULT") << "DEFAULT" << Head;
    QTest::newRow("AUTOMATIC") << "AUTOMATIC" << Head;
    QTest::newRow("unknown code") << "it" << Head;
}

void tst_uLanguages::Notice()
{
    QFETCH(QString, Code);
    QFETCH(QString, Expected);
    QTemporaryDir Dir;
    for (const char* Name : {"Main.de.po", "Main.fr.po"})
        QVERIFY(QFile::copy(FixtureLanguages + u'/' + QLatin1String(Name), Dir.filePath(QLatin1String(Name))));
    // Only the native name is set, and that does not count as a name for the caption, so the
    // notice has to show [xx].
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("Main.xx.po")), LanguageFile("", "Native", "")));
    TLanguages Catalogue;
    // The scan alone is enough: the notice takes the language from the list, and no language has
    // to be loaded for it.
    Catalogue.ScanLanguages(Dir.path(), Dir.path());
    QCOMPARE(Catalogue.LanguageSelectedNotice(Code), Expected);
}

// The menus need a running application object, which this macro creates before the tests start. It
// also handles the command line, and so the child process above can ask for a single test by name.
// The class is declared in a source file, so its generated code has to be included below.
QTEST_MAIN(tst_uLanguages)
#include "tst_uLanguages.moc"
