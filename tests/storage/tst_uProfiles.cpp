// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uProfiles.h"

#include "base/uError.h"
#include "storage/uSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every generation key away from its default, with a delimiter that needs its quotes.
TGenerationKeys Unusual()
{
    // UseSymbols, EveryClass and ExcludedCharacters stay as constructed.
    // WritesTheKeysAsSettingsDoes counts on that, as it expects them to be written as 0, 0 and
    // empty.
    TGenerationKeys Keys;
    Keys.GeneratorType = 2;
    Keys.PasswordLength = 24;
    Keys.NumberOfPasswords = 7;
    Keys.UseLowerLetters = true;
    Keys.UseUpperLetters = false;
    Keys.UseDigits = true;
    Keys.DoubleDigitProbability = true;
    Keys.NoSimilarChars = true;
    // The semicolon, the equals sign and the brackets have a meaning elsewhere in an ini file, and
    // the letters are not ASCII: the value has to come back unchanged all the same.
    Keys.CustomChars = QStringLiteral("äöü;=[]");
    Keys.CustomFormat = QStringLiteral("4-*-4");
    Keys.UseCustomChars = true;
    Keys.UseCustomFormat = true;
    Keys.NumberOfWords = 6;
    // Without quotes the outer blanks would be lost on reading. The written form doubles the inner
    // quotes: " ""x"" ".
    Keys.WordDelimiter = QStringLiteral(" \"x\" ");
    Keys.WordListName = QStringLiteral("/home/me/My Words.wordlist");
    Keys.WordCase = 3;
    Keys.AddRandomDigitAndSymbol = true;
    return Keys;
}

// Compares two key sets by their written form, so a failure shows the ini text of both. QCOMPARE
// returns from this helper alone: after a mismatch the calling test is marked as failed but runs
// on.
void CompareKeys(const TGenerationKeys& Actual, const TGenerationKeys& Expected)
{
    TIniFile A;
    TIniFile E;
    // Both sets go under the same section name, so that nothing but the keys can differ.
    Actual.SaveKeys(A, u"S");
    Expected.SaveKeys(E, u"S");
    QCOMPARE(QString::fromUtf8(A.SaveToBytes()), QString::fromUtf8(E.SaveToBytes()));
}

// A saved generation with its rules and their site.
TSavedGeneration WithRules(const TGenerationKeys& Keys, const QString& Rules, const QString& Site)
{
    // The keys are copied in and Beside starts out empty; the two texts are then set by name.
    TSavedGeneration Saved{Keys, {}};
    Saved.Beside.PasswordRules = Rules;
    Saved.Beside.PasswordSite = Site;
    return Saved;
}

// Text that ends in a line break gives an empty last element, so an expected list has to end in an
// empty string too.
QStringList Lines(const QByteArray& Bytes)
{
    return QString::fromUtf8(Bytes).split(QStringLiteral("\r\n"));
}

} // namespace

// Tests TProfiles in memory and through files, and the name check ProfileNameProblem. Each slot
// builds its own profiles and folder, so the slots can run alone or in another order.
class tst_uProfiles : public QObject
{
    Q_OBJECT

private slots:
    void RoundTripsThroughTheFile();
    void WritesTheKeysAsSettingsDoes();
    void HandWrittenProfileNamesOnlyWhatDiffers();
    void RenameAndRemoveKeepTheOthers();
    void FileFaultsAreErrors();
    void ProfileNames_data();
    void ProfileNames();
};

void tst_uProfiles::RoundTripsThroughTheFile()
{
    QTemporaryDir Folder;
    // The folder "sub" does not exist yet, so the save has to create it.
    const QString FileName = Folder.filePath(QStringLiteral("sub/Profiles.ini"));
    TProfiles Saved;
    Saved.Store(QStringLiteral("Büro & Bank 2"),
                WithRules(Unusual(), QStringLiteral("minlength: 8; required: [-]]];"), QStringLiteral("example.com")));
    TGenerationKeys Plain;
    Plain.PasswordLength = 12;
    Saved.Store(QStringLiteral("plain"), {Plain, {}});
    Saved.SaveToFile(FileName);

    TProfiles Loaded;
    Loaded.LoadFromFile(FileName);
    QCOMPARE(Loaded.Names(), QStringList({"Büro & Bank 2", "plain"}));
    // Generation starts with rules of its own, so Apply must replace them and not just fill in
    // what is empty.
    TSavedGeneration Generation = WithRules(TGenerationKeys(), QStringLiteral("not kept"), QString());
    Loaded.Apply(QStringLiteral("Büro & Bank 2"), Generation);
    CompareKeys(Generation.Keys, Unusual());
    QCOMPARE(Generation.Beside.PasswordRules, QStringLiteral("minlength: 8; required: [-]]];"));
    QCOMPARE(Generation.Beside.PasswordSite, QStringLiteral("example.com"));
    // An empty rule is a value too: it turns a saved rule and its site off.
    Loaded.Apply(QStringLiteral("plain"), Generation);
    // Generation still held the keys of the first profile when "plain" was applied. A key that
    // Store had left out of the profile would show here with its old value.
    CompareKeys(Generation.Keys, Plain);
    QCOMPARE(Generation.Beside.PasswordRules, QString());
    QCOMPARE(Generation.Beside.PasswordSite, QString());
}

void tst_uProfiles::WritesTheKeysAsSettingsDoes()
{
    TSettings Source;
    Source.Reset();
    // Assigns the generation part alone; LanguageCode and BiDiCode keep what Reset gave them.
    static_cast<TGenerationKeys&>(Source) = Unusual();
    QStringList General = Lines(Source.SaveToBytes());
    // The first empty line ends [General]. With 19 keys it has index 20, so 20 - 3 = 17 lines are
    // taken, starting at index 3.
    General = General.mid(3, General.indexOf(QString()) - 3); // past [General], LanguageCode and BiDiCode

    TProfiles Profiles;
    Profiles.Store(QStringLiteral("p"), WithRules(Unusual(), QStringLiteral("minlength: 8;"), QStringLiteral("example.com")));
    // The keys of Options.ini come in the order of the fields: the rules after the counts, the new
    // classes beside the others.
    const auto Insert = [&](const char* After, const QStringList& Keys) {
        // Puts Keys right behind the line After, which has to match a whole line. If it is not
        // found, indexOf gives -1, the keys land at the front and the comparison below fails.
        General = General.mid(0, General.indexOf(QLatin1String(After)) + 1) + Keys +
                  General.mid(General.indexOf(QLatin1String(After)) + 1);
    };
    Insert("NumberOfPasswords=7", {"PasswordRules=minlength: 8;", "PasswordSite=example.com"});
    Insert("UseDigits=1", {"UseSymbols=0", "EveryClass=0"});
    // The empty string at the end stands for the line break after the last key.
    const QStringList Expected = QStringList{"[p]"} + General + QStringList{"ExcludedCharacters=", QString()};
    QCOMPARE(Lines(Profiles.SaveToBytes()), Expected);
}

void tst_uProfiles::HandWrittenProfileNamesOnlyWhatDiffers()
{
    TProfiles Profiles;
    // Holds a comment, a number that does not parse, a second section that differs from the first
    // in case alone, and a section without keys. Of [Bank] and [bank] the first counts, so the
    // length below is 20 and not 99.
    Profiles.LoadFromBytes("; my own\r\n[Bank]\r\nPasswordLength=20\r\nUseDigits=0\r\nNumberOfWords=many\r\n"
                           "PasswordRules=required: digit;\r\n[bank]\r\nPasswordLength=99\r\n[Mail]\r\n");
    QCOMPARE(Profiles.Names(), QStringList({"Bank", "Mail"}));
    QCOMPARE(Profiles.Find(QStringLiteral("BANK")), QStringLiteral("Bank"));
    // The whole name has to match: "Bankx" does not find "Bank", and an empty result means that
    // there is no such profile.
    QCOMPARE(Profiles.Find(QStringLiteral("Bankx")), QString());

    const TGenerationKeys Base = Unusual();
    const TSavedGeneration Saved = WithRules(Base, QStringLiteral("saved rule"), QStringLiteral("example.com"));
    TSavedGeneration Generation = Saved;
    // Apply lays the profile over what Generation holds. Here the length goes from 24 to 20 and
    // UseDigits from true to false, while NumberOfWords stays 6.
    Profiles.Apply(QStringLiteral("bank"), Generation);
    TGenerationKeys Expected = Base;
    Expected.PasswordLength = 20;
    Expected.UseDigits = false; // an unusable value (NumberOfWords) keeps the base's
    CompareKeys(Generation.Keys, Expected);
    QCOMPARE(Generation.Beside.PasswordRules, QStringLiteral("required: digit;"));
    // Its own rules came without a site: the saved site's rules would have replaced them.
    QCOMPARE(Generation.Beside.PasswordSite, QString());

    // Back to the saved state, so that nothing from "Bank" is left. [Mail] names no key, so the
    // keys, the rules and the site must all stay.
    Generation = Saved;
    Profiles.Apply(QStringLiteral("Mail"), Generation);
    CompareKeys(Generation.Keys, Base);
    QCOMPARE(Generation.Beside.PasswordRules, QStringLiteral("saved rule"));
    QCOMPARE(Generation.Beside.PasswordSite, QStringLiteral("example.com"));
}

void tst_uProfiles::RenameAndRemoveKeepTheOthers()
{
    TProfiles Profiles;
    Profiles.LoadFromBytes(
        "[A]\r\nPasswordLength=5\r\nComment=kept\r\n[B]\r\nUseDigits=1\r\n[C]\r\nPasswordRules=x\r\n");
    // The old name is found without regard to case, and the renamed section keeps its place at the
    // front.
    Profiles.Rename(QStringLiteral("a"), QStringLiteral("Alpha"));
    Profiles.Remove(QStringLiteral("B"));
    // A key the program does not know, Comment, survives the rename. An empty line now separates
    // the sections, though the bytes read had none.
    QCOMPARE(Profiles.SaveToBytes(),
             QByteArray("[Alpha]\r\nPasswordLength=5\r\nComment=kept\r\n\r\n[C]\r\nPasswordRules=x\r\n"));
    // Storing under a listed name in another case replaces that profile in place.
    Profiles.Store(QStringLiteral("ALPHA"), {Unusual(), {}});
    // The spelling already listed wins: the profile stays "Alpha" and does not become "ALPHA".
    QCOMPARE(Profiles.Names(), QStringList({"Alpha", "C"}));
}

void tst_uProfiles::FileFaultsAreErrors()
{
    QTemporaryDir Folder;
    TProfiles Profiles;
    // A missing file is no error and leaves an empty list.
    Profiles.LoadFromFile(Folder.filePath(QStringLiteral("missing.ini")));
    QCOMPARE(Profiles.Names(), QStringList());

    // A folder where the file should be cannot be read, and a file where the folder should be
    // cannot hold a new file: both say which file.
    QVERIFY(QDir(Folder.path()).mkdir(QStringLiteral("Profiles.ini")));
    QVERIFY_THROWS_EXCEPTION(EVornakError, Profiles.LoadFromFile(Folder.filePath(QStringLiteral("Profiles.ini"))));
    QFile Blocker(Folder.filePath(QStringLiteral("file")));
    QVERIFY(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    const QString Target = Folder.filePath(QStringLiteral("file/Profiles.ini"));
    // Caught by hand, because the text of the message is tested and not just the type of the
    // exception.
    try {
        Profiles.SaveToFile(Target);
        QFAIL("saved without an error");
    } catch (const EVornakError& Error) {
        QVERIFY2(Error.Message().contains(QDir::toNativeSeparators(Target)), qPrintable(Error.Message()));
    }
}

void tst_uProfiles::ProfileNames_data()
{
    // An empty Problem means that the name is accepted.
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QString>("Problem");

    QTest::newRow("blanks and non-ASCII letters") << "  Büro Ärger 2  "
                                                  << "";
    QTest::newRow("brackets that open") << "[work"
                                        << "";
    QTest::newRow("empty") << ""
                           << "A profile needs a name.";
    QTest::newRow("only blanks") << " \t "
                                 << "A profile needs a name.";
    // The name is written between brackets as a section line, where a "]" inside it would look
    // like the end.
    QTest::newRow("closing bracket") << "work]"
                                     << "A profile name cannot hold \"]\".";
    // Each string is one character in UTF-8, and its code goes into the row name, as in "U+2028".
    // It stands between "a" and "b", so that it cannot pass for a blank at the end of the name.
    for (const char* Break : {"\n", "\u0085", "\u2028", "\u2029"})
        QTest::addRow("line break U+%04X inside", QString::fromUtf8(Break).front().unicode())
            << QStringLiteral("a%1b").arg(QString::fromUtf8(Break))
            << "A profile name cannot hold line breaks or other control characters.";
}

void tst_uProfiles::ProfileNames()
{
    QFETCH(QString, Name);
    QFETCH(QString, Problem);
    // The exact message is compared, so a change of wording has to be made in the rows as well.
    QCOMPARE(ProfileNameProblem(Name), Problem);
}

// Runs under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_uProfiles)
#include "tst_uProfiles.moc"
