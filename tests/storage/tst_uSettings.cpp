// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataRow.h"
#include "base/uError.h"
#include "base/uTextFile.h"
#include "storage/uIniFile.h"
#include "storage/uSettings.h"
#include "support/SelfAsChild.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <variant>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {
// The build defines VORNAK_FIXTURES_DIR as a string literal; the compiler joins it with the
// subfolder. Names are appended directly, so the slash at the end has to stay.
const QString FixtureDir = QStringLiteral(VORNAK_FIXTURES_DIR "/storage/");

// Ties a field's key name to the member that holds it. Values, Apply and
// ConstructorLeavesFieldsEmpty loop over these entries, so none of them has to spell out the
// fields.
struct TField
{
    const char* Name;
    // std::visit picks the member type at run time. A field of a fourth type needs another
    // alternative here.
    std::variant<QString TSettings::*, qint32 TSettings::*, bool TSettings::*> Member;
};

// The names serve as keys of the maps that Values builds and that the test rows use. A field
// without an entry is missing from those maps, and comparisons of them do not notice when it
// changes.
const TField Fields[] = {
    {"LanguageCode", &TSettings::LanguageCode},
    {"BiDiCode", &TSettings::BiDiCode},
    {"GeneratorType", &TSettings::GeneratorType},
    {"PasswordLength", &TSettings::PasswordLength},
    {"NumberOfPasswords", &TSettings::NumberOfPasswords},
    {"UseLowerLetters", &TSettings::UseLowerLetters},
    {"UseUpperLetters", &TSettings::UseUpperLetters},
    {"UseDigits", &TSettings::UseDigits},
    {"DoubleDigitProbability", &TSettings::DoubleDigitProbability},
    {"NoSimilarChars", &TSettings::NoSimilarChars},
    {"CustomChars", &TSettings::CustomChars},
    {"CustomFormat", &TSettings::CustomFormat},
    {"UseCustomChars", &TSettings::UseCustomChars},
    {"UseCustomFormat", &TSettings::UseCustomFormat},
    {"NumberOfWords", &TSettings::NumberOfWords},
    {"WordDelimiter", &TSettings::WordDelimiter},
    {"WordListName", &TSettings::WordListName},
    {"WordCase", &TSettings::WordCase},
    {"AddRandomDigitAndSymbol", &TSettings::AddRandomDigitAndSymbol},
};

// Every field by name, and the placement text under "Main".
QVariantMap Values(TSettings& S)
{
    // The maps hold values with their own types, text, number or truth value, so expected rows use
    // the same types.
    QVariantMap Map;
    for (const TField& Field : Fields)
        std::visit([&](auto Member) { Map[QLatin1String(Field.Name)] = QVariant::fromValue(S.*Member); }, Field.Member);
    // The placement has several parts and no entry in Fields. Its text form lets one map
    // comparison cover it too.
    Map[QStringLiteral("Main")] = S.MainLocation.AsString();
    return Map;
}

// The reverse of Values: sets the fields that Changes names and leaves the others. A name that
// matches no field is passed over here, but RoundTrip would then fail, as its expected map holds
// that extra name.
void Apply(TSettings& S, const QVariantMap& Changes)
{
    for (auto It = Changes.begin(); It != Changes.end(); ++It) {
        if (It.key() == QLatin1String("Main")) {
            // The placement goes through its own parser, just as text from a file would.
            S.MainLocation.SetAsString(It.value().toString());
            continue;
        }
        for (const TField& Field : Fields)
            if (It.key() == QLatin1String(Field.Name))
                std::visit(
                    [&](auto Member) {
                        using T = std::remove_reference_t<decltype(S.*Member)>;
                        // The expression S.*Member has a reference type; without the reference, T
                        // is the plain type that the variant is asked for.
                        S.*Member = It.value().value<T>();
                    },
                    Field.Member);
    }
}

// These are the values Reset sets. A TSettings that was just constructed is empty instead, see
// ConstructorLeavesFieldsEmpty.
QVariantMap Defaults()
{
    TSettings S;
    S.Reset();
    return Values(S);
}

// Base comes by value, so the caller's map stays as it is. Where both maps hold a key, the value
// from Changes wins; Merged(Defaults(), {{"PasswordLength", 7}}) is the defaults with a length of
// 7.
QVariantMap Merged(QVariantMap Base, const QVariantMap& Changes)
{
    for (auto It = Changes.begin(); It != Changes.end(); ++It)
        Base[It.key()] = It.value();
    return Base;
}

// The defaults, then Bytes read over them as LoadFromStream reads a stream.
bool LoadOverDefaults(TSettings& S, QByteArray Bytes)
{
    // The buffer reads from the parameter, which is this function's own copy and outlives it.
    QBuffer Buffer(&Bytes);
    if (!Buffer.open(QIODevice::ReadOnly))
        return false;
    // Reset comes before the load, because a key the bytes do not hold leaves its field as it was.
    S.Reset();
    S.LoadFromStream(Buffer);
    return true;
}

// Returns a marker in place of an error, so that a comparison with expected content fails and
// shows that the file could not be read.
QByteArray FileBytes(const QString& Name)
{
    QByteArray Bytes;
    if (!ReadFileBytes(Name, Bytes))
        return QByteArrayLiteral("<unreadable>");
    return Bytes;
}

#ifdef Q_OS_UNIX
// A folder the unprivileged user owns (and so may write), holding Settings.ini.
bool PrepareNobodyFolder(const QTemporaryDir& Dir, const QString& Content)
{
    if (!PrepareUnprivilegedFile(Dir.filePath(QStringLiteral("Settings.ini")), Content.toUtf8()))
        return false;
    // The owner may list, change and enter the folder, others may list and enter it. Write
    // permission here is what would let the owner rename a new file over the old one.
    return QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther);
}
#endif

// Child modes: the process-wide Settings object, without an application object.
int ChildMain(const QStringList& Arguments)
{
    // The arguments are the mode, the file and, for save-limited, the limit in bytes. A missing
    // one reads as empty text, and an empty mode ends in the return of 99.
    const QString Mode = Arguments.value(0);
    const QString File = Arguments.value(1);
    // The defaults have to be in place before a load: for a missing file the length printed is the
    // default, as in "missing 10".
    Settings.Reset();
    if (Mode == QLatin1String("load")) {
        try {
            // Both outcomes exit with 0; the word in front of the length tells a file that was
            // read from one that was not there.
            QTextStream(stdout) << (Settings.LoadFromFile(File) ? "loaded " : "missing ") << Settings.PasswordLength;
            return 0;
        } catch (const EVornakError& Error) {
            // The message goes to the standard output, where the parent reads it, and exit code 2
            // marks the exception.
            QTextStream(stdout) << Error.Message();
            return 2;
        }
    }
    if (Mode == QLatin1String("save"))
        return Settings.SaveToFile(File) ? 0 : 1;
#ifdef Q_OS_UNIX
    if (Mode == QLatin1String("save-limited")) {
        // A full disk: writes beyond the limit fail with EFBIG instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are the same number of bytes. They hold for this whole process,
        // which is why the test does this in a child and not in itself.
        const rlimit Limit{rlim_t(Arguments.value(2).toLongLong()), rlim_t(Arguments.value(2).toLongLong())};
        setrlimit(RLIMIT_FSIZE, &Limit);
        // 1 << 20 is 1048576 characters of one byte each in UTF-8, far beyond the 65536 bytes the
        // test allows, so the write fails after it has begun.
        Settings.CustomChars = QString(1 << 20, u'x');
        return Settings.SaveToFile(File) ? 0 : 1;
    }
#endif
    // An unknown mode gets a code that none of the modes returns, so it cannot be taken for a
    // result.
    return 99;
}
} // namespace

// Tests how TSettings reads and writes its ini form: from bytes in memory, through files, and in a
// child process where a fault needs another user or a limit on the process. The slots share no
// state; those that need a folder make their own. Slots ending in _data fill the table for the
// slot of the same name.
class tst_uSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ConstructorLeavesFieldsEmpty();
    void DefaultsWrittenForm();
    void LoadFromFileWithoutFile();
    void LoadFromFileThatIsNoFile_data();
    void LoadFromFileThatIsNoFile();
    void Load_data();
    void Load();
    void FileWithoutLocationClearsPlacement();
    void FullFileWrittenBackByteForByte();
    void RoundTrip_data();
    void RoundTrip();
    void WordDelimiterCoding_data();
    void WordDelimiterCoding();
    void DelimiterWithLineBreaksReadsBack_data();
    void DelimiterWithLineBreaksReadsBack();
    void Utf16FileLoadsAndSavesAsUtf8_data();
    void Utf16FileLoadsAndSavesAsUtf8();
    void EncodingsRoundTrip_data();
    void EncodingsRoundTrip();
    void SaveToStreamCutsTheStream();
    void HugeGarbageFileLoads();
    void UnchangedFileIsNotRewritten();
    void SaveToFileFolderCannotBeCreated();
    void FailedWriteKeepsPreviousFile();
    void ReadOnlyFileIsLeftUntouched();
    void UnwritableFolderKeepsPreviousFile();
    void UnreadableFileRaises();
};

void tst_uSettings::ConstructorLeavesFieldsEmpty()
{
    // A placement that was never set reads as "0".
    QVariantMap Empty{{"Main", "0"}};
    for (const TField& Field : Fields)
        std::visit(
            [&](auto Member) {
                using T = std::remove_reference_t<decltype(TSettings().*Member)>;
                // T{} is an empty text, 0 or false. The TSettings inside decltype is never
                // constructed; it just names the type.
                Empty[QLatin1String(Field.Name)] = QVariant::fromValue(T{});
            },
            Field.Member);
    TSettings S;
    QCOMPARE(Values(S), Empty);
}

void tst_uSettings::DefaultsWrittenForm()
{
    // The expected bytes are kept in a fixture, so a change to a default, to the order of the keys
    // or to the line ends shows up here.
    const QByteArray Expected = FileBytes(FixtureDir + QStringLiteral("Defaults.ini"));
    TSettings S;
    S.Reset();
    QCOMPARE(S.SaveToBytes(), Expected);

    // A first save creates the missing folders.
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("a/b/Settings.ini"));
    QVERIFY(S.SaveToFile(Name));
    QCOMPARE(FileBytes(Name), Expected);
    // Hidden files are listed as well, so a temporary file left behind by the save would be found.
    QCOMPARE(QDir(Dir.filePath(QStringLiteral("a/b"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Settings.ini")});
}

void tst_uSettings::LoadFromFileWithoutFile()
{
    QTemporaryDir Dir;
    TSettings S;
    S.Reset();
    // 33 is not the default of 10, so a load that reset the fields before it found no file would
    // be noticed.
    S.PasswordLength = 33;
    const QVariantMap Before = Values(S);
    QVERIFY(!S.LoadFromFile(Dir.filePath(QStringLiteral("Settings.ini"))));
#ifdef Q_OS_UNIX
    // A link to nothing is a missing file too: the first save makes its target.
    const QString Dangling = Dir.filePath(QStringLiteral("dangling.ini"));
    QVERIFY(QFile::link(Dir.filePath(QStringLiteral("none.ini")), Dangling));
    QVERIFY(!S.LoadFromFile(Dangling));
#endif
    // After both failed loads every listed field and the placement still hold what they held
    // before.
    QCOMPARE(Values(S), Before);
}

void tst_uSettings::LoadFromFileThatIsNoFile_data()
{
    QTest::addColumn<QString>("Kind");
    QTest::addColumn<QString>("Reason");
    QTest::newRow("a folder") << "folder"
                              << "Not a regular file";
#ifdef Q_OS_UNIX
    QTest::newRow("a link loop") << "loop"
                                 << "Too many levels of symbolic links";
#endif
}

void tst_uSettings::LoadFromFileThatIsNoFile()
{
    // Neither is taken for a missing file, whose defaults a save would then write over it.
    QFETCH(QString, Kind);
    QFETCH(QString, Reason);
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("Settings.ini"));
    if (Kind == QLatin1String("folder")) {
        QVERIFY(QDir(Dir.path()).mkdir(QStringLiteral("Settings.ini")));
    } else {
        // Settings.ini points to loop.ini, and loop.ini points back. Both targets are relative, so
        // they are looked up in the folder of the link.
        QVERIFY(QFile::link(QStringLiteral("loop.ini"), Name));
        QVERIFY(QFile::link(QStringLiteral("Settings.ini"), Dir.filePath(QStringLiteral("loop.ini"))));
    }
    TSettings S;
    S.Reset();
    try {
        S.LoadFromFile(Name);
        // Reached when the load returns at all, whether with true or false: either would hide the
        // fault from the caller.
        QFAIL("no error");
    } catch (const EVornakError& Error) {
        // The whole message is compared: the path in the form the platform shows, then the reason
        // from the row.
        QCOMPARE(
            Error.Message(),
            QStringLiteral("Cannot read the settings file \"%1\": %2").arg(QDir::toNativeSeparators(Name), Reason));
    }
}

// Changes names just the fields that end up different from the defaults; an empty map means that
// the bytes change nothing.
void tst_uSettings::Load_data()
{
    QTest::addColumn<QByteArray>("Bytes");
    QTest::addColumn<QVariantMap>("Changes");
    Row("lower-case section and key", QByteArray("[general]\r\npasswordlength=7\r\n"),
        QVariantMap{{"PasswordLength", 7}});
    // A truth value is read from its first character, and "t" is not "1". The default is true, so
    // the row shows that the value was read as false and not ignored.
    Row("true reads as false", QByteArray("[General]\nUseDigits=true"), QVariantMap{{"UseDigits", false}});
    Row("first character 1 is true", QByteArray("[General]\nUseCustomChars=1abc"),
        QVariantMap{{"UseCustomChars", true}});
    // An empty value counts as no value for a truth value or a number. For a text it is a value,
    // see the rows for the empty delimiter and the empty LanguageCode.
    Row("empty boolean keeps default", QByteArray("[General]\nUseDigits="), QVariantMap{});
    Row("letters keep length", QByteArray("[General]\nPasswordLength=abc"), QVariantMap{});
    Row("empty keeps length", QByteArray("[General]\nPasswordLength="), QVariantMap{});
    Row("length between blanks", QByteArray("[General]\nPasswordLength=  12  "), QVariantMap{{"PasswordLength", 12}});
    // A dollar sign starts a hexadecimal number: $10 is 16.
    Row("hexadecimal length", QByteArray("[General]\nPasswordLength=$10"), QVariantMap{{"PasswordLength", 16}});
    // Loading does not check ranges; code that uses the length has to expect a number like 5000.
    Row("out-of-range length unchanged", QByteArray("[General]\nPasswordLength=5000"),
        QVariantMap{{"PasswordLength", 5000}});
    // All 32 bits set is -1 as a signed number, so the value wraps and is not refused.
    Row("eight F digits", QByteArray("[General]\nGeneratorType=$FFFFFFFF"), QVariantMap{{"GeneratorType", -1}});
    Row("word case without range test", QByteArray("[General]\nWordCase=99"), QVariantMap{{"WordCase", 99}});
    Row("empty delimiter", QByteArray("[General]\nWordDelimiter="), QVariantMap{{"WordDelimiter", ""}});
    // Without quotes the outer blanks are dropped and the rest is the delimiter.
    Row("unquoted underscore", QByteArray("[General]\nWordDelimiter=  _  "), QVariantMap{{"WordDelimiter", "_"}});
    // The quoted text ends at the closing quote; "cd" behind it is ignored.
    Row("text after closing quote dropped", QByteArray("[General]\nWordDelimiter=\"ab\"cd"),
        QVariantMap{{"WordDelimiter", "ab"}});
    Row("two entries: first counts", QByteArray("[General]\nPasswordLength=7\nPasswordLength=8"),
        QVariantMap{{"PasswordLength", 7}});
    Row("text loses outer blanks", QByteArray("[General]\nCustomChars=  a b  "), QVariantMap{{"CustomChars", "a b"}});
    Row("present empty text replaces", QByteArray("[General]\nLanguageCode=\nBiDiCode=RTL"),
        QVariantMap{{"LanguageCode", ""}, {"BiDiCode", "RTL"}});
    // The length appears before any section, in another section and in a comment. None of the
    // three may reach the field.
    Row("other sections, keys, comments ignored",
        QByteArray("PasswordLength=1\n[Other]\nPasswordLength=2\n[General]\n;PasswordLength=3\nFoo=4\n"),
        QVariantMap{});
    // Five numbers are enough: the missing sixth is filled in as 0.
    Row("placement", QByteArray("[Location]\nMain=1,10,20,300,200\n"), QVariantMap{{"Main", "1,10,20,300,200,0"}});
    // The "x" spoils the numbers, but the leading 1, the Remember flag, is kept.
    Row("placement that does not parse", QByteArray("[Location]\nMain=1,10,x,300,200,0\n"), QVariantMap{{"Main", "1"}});
}

void tst_uSettings::Load()
{
    QFETCH(QByteArray, Bytes);
    QFETCH(QVariantMap, Changes);
    TSettings S;
    QVERIFY(LoadOverDefaults(S, Bytes));
    // Comparing the whole map also catches a row that changes a field it does not name.
    QCOMPARE(Values(S), Merged(Defaults(), Changes));
}

void tst_uSettings::FileWithoutLocationClearsPlacement()
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("Settings.ini"));
    QVERIFY(WriteTestFile(Name, "[General]\r\nPasswordLength=7\r\n"));
    TSettings S;
    S.Reset();
    // Gives the load a placement to clear; after Reset alone there might be nothing to see.
    S.MainLocation.SetAsString(QStringLiteral("1,10,20,300,200,0"));
    QVERIFY(S.LoadFromFile(Name));
    QCOMPARE(S.PasswordLength, 7);
    // Unlike a missing key in [General], a missing placement does not keep the earlier value.
    QVERIFY(!S.MainLocation.Remember);
    QVERIFY(!S.MainLocation.Valid);
    // The next save writes every key again.
    S.PasswordLength = 10;
    // The length is back at its default and the placement is cleared, so the written file must
    // equal the defaults, with the keys the short file lacked.
    QVERIFY(S.SaveToFile(Name));
    QCOMPARE(FileBytes(Name), FileBytes(FixtureDir + QStringLiteral("Defaults.ini")));
}

void tst_uSettings::FullFileWrittenBackByteForByte()
{
    // Every key away from its default, in the written form: read and written again, not one byte moves.
    const QByteArray Full = "[General]\r\n"
                            "LanguageCode=de\r\n"
                            "BiDiCode=RTL\r\n"
                            "GeneratorType=2\r\n"
                            "PasswordLength=17\r\n"
                            "NumberOfPasswords=3\r\n"
                            "UseLowerLetters=0\r\n"
                            "UseUpperLetters=0\r\n"
                            "UseDigits=0\r\n"
                            "DoubleDigitProbability=0\r\n"
                            "NoSimilarChars=0\r\n"
                            "CustomChars=\xC3\xA4;=[]\r\n"
                            "CustomFormat=4-*-4\r\n"
                            "UseCustomChars=1\r\n"
                            "UseCustomFormat=1\r\n"
                            "NumberOfWords=6\r\n"
                            "WordDelimiter=\" \"\"x\"\" \"\r\n"
                            "WordListName=/home/me/My Words.wordlist\r\n"
                            "WordCase=3\r\n"
                            "AddRandomDigitAndSymbol=1\r\n"
                            "\r\n"
                            "[Location]\r\n"
                            "Main=1,-10,20,300,200,2\r\n";
    TSettings S;
    QVERIFY(LoadOverDefaults(S, Full));
    // Inside the outer quotes each doubled quote stands for one, so " ""x"" " reads as a blank,
    // "x" in quotes and a blank.
    QCOMPARE(S.WordDelimiter, QStringLiteral(" \"x\" "));
    // Both sides are decoded in the same way, so that a failure prints readable text.
    QCOMPARE(QString::fromUtf8(S.SaveToBytes()), QString::fromUtf8(Full));
}

void tst_uSettings::RoundTrip_data()
{
    QTest::addColumn<QVariantMap>("Changes");
    // The two counts are the smallest and the largest 32-bit number. The smallest is written as a
    // subtraction, because 2147483648 without its sign does not fit an int.
    Row("every field changed", QVariantMap{{"LanguageCode", "de"},
                                           {"BiDiCode", "RTL"},
                                           {"GeneratorType", 2},
                                           {"PasswordLength", -2147483647 - 1},
                                           {"NumberOfPasswords", 2147483647},
                                           {"UseLowerLetters", false},
                                           {"UseUpperLetters", false},
                                           {"UseDigits", false},
                                           {"DoubleDigitProbability", false},
                                           {"NoSimilarChars", false},
                                           {"CustomChars", QStringLiteral(u"\u00e4\u20ac=;[]#%")},
                                           {"CustomFormat", "4-*-4"},
                                           {"UseCustomChars", true},
                                           {"UseCustomFormat", true},
                                           {"NumberOfWords", 0},
                                           {"WordDelimiter", "+"},
                                           {"WordListName", "/usr/share/words.wordlist"},
                                           {"WordCase", 4},
                                           {"AddRandomDigitAndSymbol", true},
                                           {"Main", "1,-10,20,300,200,2"}});
    // The delimiters in these rows would be lost or cut short without their quotes: a blank would
    // be trimmed away, and a quote could be taken for the opening one.
    Row("delimiter of one space", QVariantMap{{"WordDelimiter", " "}});
    Row("delimiter double quote", QVariantMap{{"WordDelimiter", "\""}});
    Row("delimiter with quotes and blanks", QVariantMap{{"WordDelimiter", " \"a\"\" "}});
    Row("empty delimiter", QVariantMap{{"WordDelimiter", ""}});
    // A backslash is an ordinary character in the file. Were it read as an escape or as a line
    // continuation, a value ending in one would swallow what follows it.
    Row("delimiter ends in backslash", QVariantMap{{"WordDelimiter", "\\"}});
    Row("custom chars end in backslash", QVariantMap{{"CustomChars", "ab\\"}, {"UseCustomChars", true}});
    Row("backslashes everywhere", QVariantMap{{"CustomChars", "\\\\"},
                                              {"CustomFormat", "a\\b\\"},
                                              {"WordListName", "C:\\Words\\"},
                                              {"LanguageCode", "\\"}});
    // The first number switches remembering off, and the other numbers must still be written and
    // read.
    Row("remember off keeps numbers", QVariantMap{{"Main", "0,10,20,300,200,0"}});
}

void tst_uSettings::RoundTrip()
{
    QFETCH(QVariantMap, Changes);
    TSettings A;
    A.Reset();
    Apply(A, Changes);
    // Checks the setup first: if Apply missed a change, the comparison at the end would pass
    // without having tested that field.
    QCOMPARE(Values(A), Merged(Defaults(), Changes));
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("Settings.ini"));
    QVERIFY(A.SaveToFile(Name));
    TSettings B;
    // B starts from the defaults, so a changed value can reach it through the file alone.
    B.Reset();
    QVERIFY(B.LoadFromFile(Name));
    QCOMPARE(Values(B), Values(A));
}

// Each row is tested in both directions, from Decoded to Encoded and back.
void tst_uSettings::WordDelimiterCoding_data()
{
    QTest::addColumn<QString>("Decoded");
    QTest::addColumn<QString>("Encoded");
    // A minus would not need quotes, but gets them too; of these rows the empty delimiter alone is
    // written without.
    Row("minus", "-", "\"-\"");
    Row("space", " ", "\" \"");
    Row("quote", "\"", "\"\"\"\"");
    Row("empty", "", "");
    // Each inner quote is doubled and then the whole is put in quotes: a"b" becomes a""b"" and
    // gains one more quote at each end.
    Row("inner quotes", "a\"b\"", "\"a\"\"b\"\"\"");
}

void tst_uSettings::WordDelimiterCoding()
{
    QFETCH(QString, Decoded);
    QFETCH(QString, Encoded);
    QCOMPARE(TSettings::EncodeWordDelimiter(Decoded), Encoded);
    QCOMPARE(TSettings::DecodeWordDelimiter(Encoded), Decoded);
    // Forms that encoding does not produce but a file edited by hand may hold. A missing closing
    // quote is tolerated, and text that does not start with a quote is taken as it stands, its
    // last quote included.
    QCOMPARE(TSettings::DecodeWordDelimiter(QStringLiteral("\"abc")), QStringLiteral("abc"));
    QCOMPARE(TSettings::DecodeWordDelimiter(QStringLiteral("_\"")), QStringLiteral("_\""));
}

void tst_uSettings::DelimiterWithLineBreaksReadsBack_data()
{
    // The line breaks go before the quoting: the written delimiter decodes to what was saved.
    QTest::addColumn<QByteArray>("Bytes");
    QTest::addColumn<QString>("Saved");
    // The bytes e2 80 a9 are U+2029. Without it just the opening quote is left, which decodes to
    // an empty delimiter.
    Row("a paragraph separator without a closing quote", QByteArray("[General]\r\nWordDelimiter=\"\xe2\x80\xa9\r\n"),
        "");
    // The bytes e2 80 a8 are U+2028. It disappears from between the "a" and the blank, and the
    // blank stays because it is inside the quotes.
    Row("a line separator between two characters", QByteArray("[General]\r\nWordDelimiter=\"a\xe2\x80\xa8 \"\r\n"),
        "a ");
}

void tst_uSettings::DelimiterWithLineBreaksReadsBack()
{
    QFETCH(QByteArray, Bytes);
    QFETCH(QString, Saved);
    TSettings S;
    QVERIFY(LoadOverDefaults(S, Bytes));
    const QByteArray Written = S.SaveToBytes();
    TSettings Back;
    QVERIFY(LoadOverDefaults(Back, Written));
    QCOMPARE(Back.WordDelimiter, Saved);
    // Saving once more changes nothing, so the first save already gave the final form.
    QCOMPARE(Back.SaveToBytes(), Written);
}

// Both fixtures hold the same settings and differ in their byte order, so one set of expected
// values serves for both.
void tst_uSettings::Utf16FileLoadsAndSavesAsUtf8_data()
{
    QTest::addColumn<QString>("Fixture");
    Row("little endian", "Utf16LE.ini");
    Row("big endian", "Utf16BE.ini");
}

void tst_uSettings::Utf16FileLoadsAndSavesAsUtf8()
{
    QFETCH(QString, Fixture);
    TSettings S;
    S.Reset();
    QVERIFY(S.LoadFromFile(FixtureDir + Fixture));
    const QVariantMap Changes{{"LanguageCode", "de"},
                              {"PasswordLength", 14},
                              {"CustomChars", QStringLiteral(u"\u00e4\u00f6\u20ac")},
                              {"WordDelimiter", " "},
                              {"Main", "1,10,20,300,200,0"}};
    QCOMPARE(Values(S), Merged(Defaults(), Changes));
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("Settings.ini"));
    QVERIFY(S.SaveToFile(Name));
    const QByteArray Bytes = FileBytes(Name);
    // The file starts with the section itself, so no byte order mark was written.
    QVERIFY(Bytes.startsWith("[General]\r\nLanguageCode=de\r\n"));
    // The same characters in UTF-8: two bytes each for the umlauts and three for the euro sign.
    QVERIFY(Bytes.contains("CustomChars=\xc3\xa4\xc3\xb6\xe2\x82\xac\r\n"));
}

void tst_uSettings::EncodingsRoundTrip_data()
{
    // Every form reads as the same two values and is saved back as UTF-8 without a mark.
    const auto Body = [](const QByteArray& CustomChars, const QByteArray& WordListName) {
        // Puts raw bytes into the two values, so that each line can have an encoding of its own.
        return "[General]\r\nCustomChars=" + CustomChars + "\r\nWordListName=" + WordListName + "\r\n";
    };
    // The euro sign with an accented e, and a word with an umlaut, as UTF-8 bytes.
    const QByteArray Utf8 = Body("\xe2\x82\xac\xc3\xa9", "W\xc3\xb6rter");
    const auto Utf16 = [&Utf8](QStringConverter::Encoding Encoding) {
        // The encoder writes the byte order mark in front of the text, as the names of the two
        // rows say.
        QStringEncoder Encoder(Encoding, QStringConverter::Flag::WriteBom);
        return QByteArray(Encoder.encode(QString::fromUtf8(Utf8)));
    };
    QTest::addColumn<QByteArray>("Bytes");
    Row("pure utf-8", Utf8);
    // In windows-1252 the euro sign is the single byte 80, the accented e is e9 and the umlaut is
    // f6.
    Row("pure windows-1252", Body("\x80\xe9", "W\xf6rter"));
    // One value is valid UTF-8 and the other is not. Reading the whole file as windows-1252 would
    // turn the euro sign into three characters, so the wrong byte may affect just its own place.
    Row("utf-8 with one windows-1252 byte", Body("\xe2\x82\xac\xc3\xa9", "W\xf6rter"));
    Row("utf-8 bom", "\xef\xbb\xbf" + Utf8);
    // The mark announces UTF-8, yet the single byte f6 still has to be read as windows-1252.
    Row("utf-8 bom with one windows-1252 byte", "\xef\xbb\xbf" + Body("\xe2\x82\xac\xc3\xa9", "W\xf6rter"));
    Row("utf-16 le bom", Utf16(QStringConverter::Utf16LE));
    Row("utf-16 be bom", Utf16(QStringConverter::Utf16BE));
}

void tst_uSettings::EncodingsRoundTrip()
{
    QFETCH(QByteArray, Bytes);
    const QVariantMap Expected = Merged(Defaults(), {{"CustomChars", QStringLiteral(u"\u20ac\u00e9")},
                                                     {"WordListName", QStringLiteral(u"W\u00f6rter")}});
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("Settings.ini"));
    QVERIFY(WriteTestFile(Name, Bytes));
    TSettings S;
    S.Reset();
    QVERIFY(S.LoadFromFile(Name));
    QCOMPARE(Values(S), Expected);
    QVERIFY(S.SaveToFile(Name));
    const QByteArray Saved = FileBytes(Name);
    QVERIFY(Saved.startsWith("[General]\r\n"));
    QVERIFY(Saved.contains("\r\nCustomChars=\xe2\x82\xac\xc3\xa9\r\n"));
    QVERIFY(Saved.contains("\r\nWordListName=W\xc3\xb6rter\r\n"));
    // Loads the converted file into fresh settings: the values must survive the change of encoding
    // and not just the first reading.
    TSettings Again;
    Again.Reset();
    QVERIFY(Again.LoadFromFile(Name));
    QCOMPARE(Values(Again), Expected);
}

void tst_uSettings::SaveToStreamCutsTheStream()
{
    TSettings S;
    S.Reset();
    const QByteArray Expected = FileBytes(FixtureDir + QStringLiteral("Defaults.ini"));
    // Longer than the settings text, so old bytes would remain behind it if the stream were not
    // cut.
    QByteArray Data(5000, 'z');
    QBuffer Buffer(&Data);
    QVERIFY(Buffer.open(QIODevice::ReadWrite));
    // The position is in the middle on purpose: the save has to begin at the start of the stream,
    // or 100 old bytes would stay in front.
    Buffer.seek(100);
    S.SaveToStream(Buffer);
    Buffer.close();
    QCOMPARE(Data, Expected);

    QTemporaryDir Dir;
    QFile File(Dir.filePath(QStringLiteral("x.ini")));
    QVERIFY(File.open(QIODevice::ReadWrite));
    // The write leaves the position at the end of the file, so the save has to go back and cut a
    // real file as well.
    File.write(QByteArray(5000, 'z'));
    S.SaveToStream(File);
    File.close();
    QCOMPARE(FileBytes(File.fileName()), Expected);
}

void tst_uSettings::HugeGarbageFileLoads()
{
    // 50 MB of random bytes (so invalid UTF-8, NUL bytes, every kind of line end) after a valid start.
    QByteArray Bytes("[General]\r\nPasswordLength=7\r\n");
    // The bytes beyond the valid start have no defined value until the loop below fills them.
    Bytes.resize(50 * 1024 * 1024);
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    quint32 Seed = 2024;
    // The valid start is 29 bytes long: 9 + 2 for the section line and 16 + 2 for the length. A
    // change to that text needs a change to this number.
    for (qsizetype I = 29; I < Bytes.size(); ++I) {
        Seed = Seed * 1664525u + 1013904223u;
        // Takes the top byte, as the low bits of such a generator repeat after a short period. The
        // unsigned arithmetic above wraps around by definition.
        Bytes[I] = char(Seed >> 24);
    }
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("Settings.ini"));
    QVERIFY(WriteTestFile(Name, Bytes));
    TSettings S;
    S.Reset();
    QVERIFY(S.LoadFromFile(Name));
    // The length in front of the garbage is read and nothing in the garbage changes another field.
    QCOMPARE(Values(S), Merged(Defaults(), {{"PasswordLength", 7}}));
}

void tst_uSettings::UnchangedFileIsNotRewritten()
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("Settings.ini"));
    const QByteArray Defaults = FileBytes(FixtureDir + QStringLiteral("Defaults.ini"));
    QVERIFY(WriteTestFile(Name, Defaults));
    // Three days back is far more than the resolution of any file time, so a rewrite cannot go
    // unnoticed.
    const QDateTime Old = QDateTime::currentDateTime().addDays(-3);
    {
        // The inner block closes the file before the save opens it. The time can be set on an open
        // file only.
        QFile File(Name);
        QVERIFY(File.open(QIODevice::ReadWrite));
        QVERIFY(File.setFileTime(Old, QFileDevice::FileModificationTime));
    }
    TSettings S;
    S.Reset();
    // Returns true although nothing is written: the file already holds what was to be saved.
    QVERIFY(S.SaveToFile(Name));
    QCOMPARE(FileBytes(Name), Defaults);
    QCOMPARE(QFileInfo(Name).lastModified(), Old);
    // A changed setting is written, by the atomic replacement.
    S.PasswordLength = 11;
    QVERIFY(S.SaveToFile(Name));
    QVERIFY(FileBytes(Name).contains("\r\nPasswordLength=11\r\n"));
    QVERIFY(QFileInfo(Name).lastModified() > Old);
    // The new file took over the old name and left no temporary file, hidden ones included.
    QCOMPARE(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Settings.ini")});
}

void tst_uSettings::SaveToFileFolderCannotBeCreated()
{
    QTemporaryDir Dir;
    const QString Plain = Dir.filePath(QStringLiteral("plain"));
    QVERIFY(WriteTestFile(Plain, "x"));
    TSettings S;
    S.Reset();
    // "plain" is a file, so no folder can be made below it. The save reports this by returning
    // false.
    QVERIFY(!S.SaveToFile(Plain + QStringLiteral("/sub/Settings.ini")));
    QCOMPARE(FileBytes(Plain), QByteArray("x"));
}

void tst_uSettings::FailedWriteKeepsPreviousFile()
{
#ifdef Q_OS_UNIX
    // The child's file size limit makes the write fail part way, as a full disk would.
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("Settings.ini"));
    const QByteArray Old = FileBytes(FixtureDir + QStringLiteral("Defaults.ini"));
    QVERIFY(WriteTestFile(Name, Old));
    const TChildResult Result =
        RunChild({QStringLiteral("save-limited"), Name, QStringLiteral("65536")}, EChildUser::Caller);
    // 1 means that SaveToFile returned false; a child killed by the limit would not end this way.
    QCOMPARE(Result.ExitCode, 1);
    // The old content is complete, although the new one was partly written when the limit was
    // reached.
    QCOMPARE(FileBytes(Name), Old);
    // The unfinished file was removed again.
    QCOMPARE(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Settings.ini")});
#else
    QSKIP("The fault is made with a file size limit");
#endif
}

void tst_uSettings::ReadOnlyFileIsLeftUntouched()
{
#ifdef Q_OS_UNIX
    SKIP_UNLESS_UNPRIVILEGED_CHILD();
    QTemporaryDir Dir;
    QVERIFY(PrepareNobodyFolder(Dir, QStringLiteral("[General]\r\nPasswordLength=7\r\n")));
    const QString Name = Dir.filePath(QStringLiteral("Settings.ini"));
    // The user who runs the child may now read the file but not write it, while the folder stays
    // as it was.
    QVERIFY(QFile::setPermissions(Name, QFile::ReadOwner | QFile::ReadOther));
    // The folder is writable, so a rename over the file would succeed: the save must refuse.
    QCOMPARE(RunChild({QStringLiteral("save"), Name}, EChildUser::Unprivileged).ExitCode, 1);
    QCOMPARE(FileBytes(Name), QByteArray("[General]\r\nPasswordLength=7\r\n"));
    // The mask drops the group bits and also the flags for the current user, which
    // QFile::permissions adds and which depend on who runs the test.
    const QFile::Permissions OwnerAndOther =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile::permissions(Name) & OwnerAndOther, QFile::ReadOwner | QFile::ReadOther);
    // The control: the same user may save once the file is writable.
    QVERIFY(QFile::setPermissions(Name, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    // Without this control, a child that could not save for some other reason would pass the test
    // above.
    QCOMPARE(RunChild({QStringLiteral("save"), Name}, EChildUser::Unprivileged).ExitCode, 0);
    // The child wrote its defaults, which start with an empty LanguageCode; the old text went
    // straight to PasswordLength.
    QVERIFY(FileBytes(Name).startsWith("[General]\r\nLanguageCode=\r\n"));
#else
    QSKIP("Runs as an unprivileged POSIX user");
#endif
}

void tst_uSettings::UnwritableFolderKeepsPreviousFile()
{
#ifdef Q_OS_UNIX
    SKIP_UNLESS_UNPRIVILEGED_CHILD();
    QTemporaryDir Dir;
    QVERIFY(PrepareNobodyFolder(Dir, QStringLiteral("old")));
    const QString Name = Dir.filePath(QStringLiteral("Settings.ini"));
    // The folder can still be entered and the file reached, but no new file can be made in it or
    // renamed.
    QVERIFY(QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    QCOMPARE(RunChild({QStringLiteral("save"), Name}, EChildUser::Unprivileged).ExitCode, 1);
    QCOMPARE(FileBytes(Name), QByteArray("old"));
    // Gives the owner write permission again, so that the temporary folder can be emptied and
    // removed.
    QVERIFY(QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
#else
    QSKIP("Runs as an unprivileged POSIX user");
#endif
}

void tst_uSettings::UnreadableFileRaises()
{
#ifdef Q_OS_UNIX
    SKIP_UNLESS_UNPRIVILEGED_CHILD();
    QTemporaryDir Dir;
    QVERIFY(PrepareNobodyFolder(Dir, QStringLiteral("[General]\r\nPasswordLength=7\r\n")));
    const QString Name = Dir.filePath(QStringLiteral("Settings.ini"));
    // The control comes first: the same user can read the file while its permissions allow it.
    QCOMPARE(RunChild({QStringLiteral("load"), Name}, EChildUser::Unprivileged).Output, QStringLiteral("loaded 7"));
    // Leaves the owner write permission alone, so the file is there but cannot be opened for
    // reading.
    QVERIFY(QFile::setPermissions(Name, QFile::WriteOwner));
    const TChildResult Result = RunChild({QStringLiteral("load"), Name}, EChildUser::Unprivileged);
    QCOMPARE(Result.ExitCode, 2);
    // Just the start of the message is compared, as the reason behind it comes from the system.
    QVERIFY2(Result.Output.startsWith(
                 QStringLiteral("Cannot read the settings file \"%1\": ").arg(QDir::toNativeSeparators(Name))),
             qPrintable(Result.Output));
    // A missing file stays apart from an unreadable one: no exception, and the length is the
    // default of 10.
    QCOMPARE(
        RunChild({QStringLiteral("load"), Dir.filePath(QStringLiteral("none.ini"))}, EChildUser::Unprivileged).Output,
        QStringLiteral("missing 10"));
#else
    QSKIP("Runs as an unprivileged POSIX user");
#endif
}

int main(int argc, char** argv)
{
    // Comes before the application object, because a child started by RunChild does its one task
    // and exits without it. An ordinary run has no child arguments and goes on to the tests.
    if (const std::optional<QStringList> Arguments = ChildArguments(argc, argv))
        return ChildMain(*Arguments);
    QApplication App(argc, argv);
    tst_uSettings Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "tst_uSettings.moc"
