// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataRow.h"
#include "base/uConfig.h"
#include "base/uTextUtils.h"
#include "storage/uStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace {
// Checks how storage paths are built from templates, environment variables and special folders,
// partly by direct calls and partly by running this same program again as a child. The child modes
// exist because the program folder depends on where the executable lies: a test copies its own
// executable into a temporary folder, starts it with "--child" and a mode name, and compares what
// it prints on standard output. Answers with several values are joined by '|'. Other tests change
// environment variables of this process, take their results, and write the variables back before
// comparing.
const QString Sep = QDir::separator();

// Child mode: this program copied into a prepared program folder resolves its storage there.
int ChildMain(int argc, char** argv)
{
#ifdef Q_OS_WIN
    // The parent compares the bytes: no CR LF for LF on the way.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // The stream is buffered and flushes when it is destroyed, so every return below still
    // delivers its output.
    QTextStream Out(stdout);
    // Handled before the QCoreApplication below exists, because this mode shows what
    // ProgramFolder() gives without an application object.
    if (qstrcmp(argv[2], "no-app") == 0) {
        Out << ProgramFolder();
        return 0;
    }
    // The remaining modes run with an application object, as the real program does.
    QCoreApplication App(argc, argv);
    if (qstrcmp(argv[2], "data") == 0) {
        InitializeStorage(QLatin1String(Config::StorageFileTitle), QLatin1String(Config::VendorName),
                          QLatin1String(Config::ApplicationName));
        Out << DataFolder() << '|' << StorageFolder();
        return 0;
    }
    const bool Found = InitializeStorage(QLatin1String(Config::StorageFileTitle), QLatin1String(Config::VendorName),
                                         QLatin1String(Config::ApplicationName));
    // Read before the second InitializeStorage call, so that the output shows the name both before
    // and after it. The parent expects the two to be equal, although the second call passes
    // another file title, vendor and application name.
    const QString First = SettingsFileName();
    InitializeStorage(QStringLiteral("Other.ini"), QStringLiteral("a"), QStringLiteral("b"));
    Out << (Found ? "1" : "0") << '|' << First << '|' << SettingsFileName();
    return 0;
}
} // namespace

// Qt Test runs the private slots in the order of declaration, and a slot ending in _data fills the
// table for the slot without that ending. Several slots share their name with the global function
// they test, so their bodies call it with a leading "::"; the plain name would find the slot
// itself.
class tst_uStorage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void FindDelimitedToken_data();
    void FindDelimitedToken();
    void ExpandStorageTokens_data();
    void ExpandStorageTokens();
    void ExpandEnvironmentVariables_data();
    void ExpandEnvironmentVariables();
    void AppendPathParts_data();
    void AppendPathParts();
    void SpecialFolders();
    void ProgramFolderWithoutApplication();
    void InitializeStorage_data();
    void InitializeStorage();
    void HomeFromUserDatabase_data();
    void HomeFromUserDatabase();
    void XdgConfigFolder_data();
    void XdgConfigFolder();
    void DataFolder_data();
    void DataFolder();
    void LongTemplatesExpandInLinearTime();
};

// Runs once before the other slots, so the variables are in place for the data tables, the direct
// calls and the children, which inherit this environment.
void tst_uStorage::initTestCase()
{
    qputenv("VORNAK_T1", "one");
    qputenv("VORNAK_EMPTY", "");
    // The value looks like a reference to another variable that is set, so a second expansion of
    // inserted text would show up as "one".
    qputenv("VORNAK_PCT", "%VORNAK_T1%");
    qunsetenv("NOSUCHVAR");
}

// The length covers both delimiters: in "ab#c#d#" the token "#c#" starts at 2 and has length 3.
// Searching from 3 finds the delimiter at 4 first, so the one that closed "#c#" now opens "#d#".
void tst_uStorage::FindDelimitedToken_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Delimiter");
    QTest::addColumn<int>("Start");
    QTest::addColumn<int>("Position"); // -1: not found
    QTest::addColumn<int>("Length");
    Row("first token", "ab#c#d#", "#", 0, 2, 3);
    Row("from the closing delimiter", "ab#c#d#", "#", 3, 4, 3);
    Row("adjacent delimiters", "##", "#", 0, 0, 2);
    Row("one delimiter", "ab#c", "#", 0, -1, 0);
    Row("none after start", "#a#", "#", 1, -1, 0);
    // With a two-byte delimiter the token "<<a<<" starts at 1 and takes 2 + 1 + 2 = 5 bytes.
    Row("longer delimiter", "x<<a<<", "<<", 0, 1, 5);
    // The first two characters are the opening delimiter; the single one left cannot close it.
    Row("delimiters may not overlap", "<<<", "<<", 0, -1, 0);
    // "ä" takes two bytes in UTF-8, so the delimiter is at 2, not at 1.
    Row("positions count UTF-8 bytes", "ä#x#", "#", 0, 2, 3);
}

void tst_uStorage::FindDelimitedToken()
{
    QFETCH(QString, Text);
    QFETCH(QString, Delimiter);
    QFETCH(int, Start);
    QFETCH(int, Position);
    QFETCH(int, Length);
    // Neither value can be a real result, so a search that reports success without setting the
    // position or length fails the comparison.
    qsizetype P = -7;
    qsizetype L = -7;
    QCOMPARE(::FindDelimitedToken(Text.toUtf8(), Delimiter.toUtf8(), Start, P, L), Position >= 0);
    if (Position >= 0) {
        QCOMPARE(P, Position);
        QCOMPARE(L, Length);
    }
}

void tst_uStorage::ExpandStorageTokens_data()
{
    QTest::addColumn<QString>("Template");
    QTest::addColumn<QString>("Expected");
    const QString Docs = UserDocumentsFolder();
    // "#c#" is unknown and stays, yet its closing delimiter also opens "#APPNAME#", which is
    // expanded.
    Row("unknown token kept, start advances from itself", "ab#c#APPNAME#", "ab#cVornak");
    // The expected text fits a search start that grows by the length of a kept token instead of
    // jumping behind it. Here it goes 0, 3, 6, 9, with "#c#" at 8 found three times; from 9 it
    // meets "##" at 10, moves on to 11 and finds "#APPNAME#" there.
    Row("start lags behind a kept token", "xxxxxxxx#c##APPNAME#", "xxxxxxxx#c#Vornak");
    // With the same stepping and a shorter lead the start goes 0, 3, 5. That is past the delimiter
    // at 4 which opens "#APPNAME#", so only its closing one is left and the name stays.
    Row("lagging start skips a token", "x#c##APPNAME#", "x#c##APPNAME#");
    // Without a documents folder there is no value to insert, so the token is expected to stay as
    // written.
    Row("user", "#USER#", (Docs.isEmpty() ? QStringLiteral("#USER#") : Docs + "Orvane" + Sep + "Vornak" + Sep));
    Row("profile, folder, name", "#USERPROFILE#Apps" + Sep + "#APPNAME#",
        UserProfileFolder() + "Apps" + Sep + "Vornak");
    Row("appdir", "#APPDIR#Data", ProgramFolder() + "Data");
    Row("values longer than their tokens, back to back", "#APPDIR##APPDIR##APPDIR#x",
        ProgramFolder() + ProgramFolder() + ProgramFolder() + "x");
    Row("vendor and name", "#APPVENDOR##APPNAME#", "OrvaneVornak");
    // The other folder values end in a delimiter, this one does not: with the current folder /tmp
    // the result is /tmpData.
    Row("workingdir has no delimiter", "#WORKINGDIR#Data", QDir::toNativeSeparators(QDir::currentPath()) + "Data");
    Row("documents", "#USERDOCUMENTS#", (Docs.isEmpty() ? QStringLiteral("#USERDOCUMENTS#") : Docs));
    Row("unknown", "#FOO#", "#FOO#");
    Row("case matters", "#user#", "#user#");
    Row("no closing", "#APPNAME", "#APPNAME");
    Row("non-ascii before", QStringLiteral(u"\u00e4\u20ac#APPNAME#x"), QStringLiteral(u"\u00e4\u20acVornakx"));
    Row("empty", "", "");
#ifndef Q_OS_WIN
    // Linux has no folder shared by all users: the token stays.
    if (PublicDocumentsFolder().isEmpty()) {
        Row("all without shared documents", "#ALL#", "#ALL#");
        Row("public documents without one", "#PUBLICDOCUMENTS#x", "#PUBLICDOCUMENTS#x");
    }
#endif
}

void tst_uStorage::ExpandStorageTokens()
{
    QFETCH(QString, Template);
    QFETCH(QString, Expected);
    QCOMPARE(::ExpandStorageTokens(Template, QStringLiteral("Orvane"), QStringLiteral("Vornak")), Expected);
}

void tst_uStorage::ExpandEnvironmentVariables_data()
{
    QTest::addColumn<QString>("Template");
    QTest::addColumn<QString>("Expected");
    Row("one", "%VORNAK_T1%", "one");
    Row("two", "a%VORNAK_T1%b%VORNAK_T1%", "aonebone");
    Row("adjacent", "%VORNAK_T1%%VORNAK_T1%", "oneone");
    Row("unset stays", "%NOSUCHVAR%", "%NOSUCHVAR%");
    Row("empty stays", "%VORNAK_EMPTY%x", "%VORNAK_EMPTY%x");
    // An empty name is no variable, so both percent signs stay.
    Row("double percent names nothing", "a%%b", "a%%b");
    // Unlike the '#' tokens, an unset variable uses up both of its percent signs. The text after
    // it then has only one, which opens nothing.
    Row("closing percent is no opener", "%NOSUCHVAR%VORNAK_T1%", "%NOSUCHVAR%VORNAK_T1%");
    Row("inserted text not searched", "%VORNAK_PCT%x", "%VORNAK_T1%x");
    Row("lone percent", "50%", "50%");
    // The x becomes a second NUL. A lookup that cut the name at the first NUL would find
    // VORNAK_T1, which is set, and wrongly insert "one"; the null expected value asks for the
    // unchanged template.
    Row("nul in name", QStringLiteral("%VORNAK_T1\0x%").replace(u'x', QChar(0)), QString());
}

void tst_uStorage::ExpandEnvironmentVariables()
{
    QFETCH(QString, Template);
    QFETCH(QString, Expected);
    // A null expected value means that the template comes back unchanged. An empty but non-null
    // one would be compared as it is.
    if (Expected.isNull())
        Expected = Template;
    QCOMPARE(::ExpandEnvironmentVariables(Template), Expected);
}

void tst_uStorage::AppendPathParts_data()
{
    QTest::addColumn<QString>("Base");
    QTest::addColumn<QStringList>("Parts");
    QTest::addColumn<QString>("Expected");
    // An empty base gets no delimiter of its own, which would turn the relative result into an
    // absolute path.
    Row("empty base", "", QStringList{"a", "b"}, "a" + Sep + "b" + Sep);
    // The empty part adds nothing, not even a second delimiter.
    Row("base without delimiter", "base", QStringList{"a", ""}, "base" + Sep + "a" + Sep);
    // Both '/' and '\' count as a closing delimiter on every platform, so nothing is added after
    // either.
    Row("parts with delimiters", "base/", QStringList{"a/", "b\\"}, "base/a/b\\");
    Row("nothing", "", QStringList{}, "");
}

void tst_uStorage::AppendPathParts()
{
    QFETCH(QString, Base);
    QFETCH(QStringList, Parts);
    QFETCH(QString, Expected);
    QCOMPARE(::AppendPathParts(Base, Parts), Expected);
}

void tst_uStorage::SpecialFolders()
{
    // A folder may be missing, but one that exists must end in a delimiter, because names are
    // appended to it directly.
    for (const QString& Folder : {PublicDocumentsFolder(), UserDocumentsFolder(), UserProfileFolder()})
        QVERIFY2(Folder.isEmpty() || EndsWithPathDelimiter(Folder), qPrintable(Folder));
    // An unknown folder number gives an empty string, not a lone delimiter that would mean the
    // root.
    QVERIFY(GetSpecialFolder(12345).isEmpty());
#ifndef Q_OS_WIN
    QCOMPARE(UserProfileFolder(), IncludeTrailingPathDelimiter(QDir::toNativeSeparators(QDir::homePath())));
    QCOMPARE(UserDocumentsFolder(), IncludeTrailingPathDelimiter(QDir::toNativeSeparators(
                                        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))));
#endif
#ifdef Q_OS_LINUX
    QCOMPARE(PublicDocumentsFolder(), QString());
#endif
}

// The child has no application object and this process has one; both run the same executable and
// must name the same folder.
void tst_uStorage::ProgramFolderWithoutApplication()
{
    QProcess Child;
    Child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QStringLiteral("no-app")});
    QVERIFY(Child.waitForFinished());
    const QString Expected = ProgramFolder();
    QVERIFY(EndsWithPathDelimiter(Expected));
    QCOMPARE(QString::fromUtf8(Child.readAllStandardOutput()), Expected);
}

void tst_uStorage::InitializeStorage_data()
{
    // Null content: no Storage.ini. "<APPDIR>", "<DOCS>" and "<CWD>" stand for those folders.
    QTest::addColumn<QString>("Content");
    QTest::addColumn<bool>("Found");
    QTest::addColumn<QString>("Expected");
    // Null and empty differ here: null leaves the file out, while the empty string of the next row
    // creates a file of zero bytes, which counts as found.
    Row("no file", QString(), false, "<APPDIR>");
    Row("empty file", "", true, "<APPDIR>");
    Row("user", "#USER#", true, "<DOCS>Orvane" + Sep + "Vornak" + Sep);
    Row("appdir and folder", "#APPDIR#Data", true, "<APPDIR>Data" + Sep);
    Row("token before variable", "%VORNAK_T1%" + Sep + "#APPVENDOR#", true, "one" + Sep + "Orvane" + Sep);
    Row("unknown token and variable stay", "#FOO#%NOSUCHVAR%", true, "#FOO#%NOSUCHVAR%" + Sep);
    Row("lower-case token stays", "#user#", true, "#user#" + Sep);
    Row("workingdir joins without separator", "#WORKINGDIR#Data", true, "<CWD>Data" + Sep);
    // The content is used as it is, without trimming, so the line break becomes part of the folder
    // name.
    Row("line break stays", "x\r\n", true, "x\r\n" + Sep);
    Row("ends in delimiter", "/tmp/a/", true, "/tmp/a/");
    // Computed in this process, which is valid for the child too because it inherits the same
    // environment.
    Row("installed template", "#XDGCONFIG##APPVENDOR#/#APPNAME#", true, ::XdgConfigFolder() + "Orvane/Vornak" + Sep);
    Row("binary garbage", QStringLiteral(u"\u0001\u00ff#%\u0000"), true, QStringLiteral(u"\u0001\u00ff#%\u0000") + Sep);
}

void tst_uStorage::InitializeStorage()
{
    QFETCH(QString, Content);
    QFETCH(bool, Found);
    QFETCH(QString, Expected);
    QTemporaryDir Dir;
    QTemporaryDir WorkingDir;
    // The copy makes the temporary folder the child's program folder, where it looks for
    // Storage.ini.
    const QString Program = Dir.filePath(QStringLiteral("probe"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), Program));
    if (!Content.isNull()) {
        // Leaving this block closes the file, so its content is on disk before the child starts.
        QFile Storage(Dir.filePath(QStringLiteral("Storage.ini")));
        QVERIFY(Storage.open(QIODevice::WriteOnly));
        Storage.write(Content.toUtf8());
    }
    QProcess Child;
    // A folder other than the program folder, so that a mix-up of #WORKINGDIR# and #APPDIR#
    // changes the result.
    Child.setWorkingDirectory(WorkingDir.path());
    Child.start(Program, {QStringLiteral("--child"), QStringLiteral("storage")});
    QVERIFY(Child.waitForFinished());
    // No row may contain '|', or the output would split into more than three parts.
    const QStringList Parts = QString::fromUtf8(Child.readAllStandardOutput()).split(u'|');
    QCOMPARE(Parts.size(), 3);
    // The placeholders are filled in here because the temporary folders do not exist yet when the
    // table is built. Only "<CWD>" gets no closing delimiter, so "<CWD>Data" names a sibling of
    // the working folder.
    Expected.replace(QLatin1String("<APPDIR>"), QDir::toNativeSeparators(Dir.path()) + Sep);
    Expected.replace(QLatin1String("<DOCS>"), UserDocumentsFolder());
    Expected.replace(QLatin1String("<CWD>"), QDir::toNativeSeparators(WorkingDir.path()));
    QCOMPARE(Parts[0], QString(Found ? "1" : "0"));
    QCOMPARE(Parts[1], Expected + "Settings.ini");
    // Kept from the first call, even when the storage folder is resolved again.
    QCOMPARE(Parts[2], Parts[1]);
}

void tst_uStorage::HomeFromUserDatabase_data()
{
    // Null: HOME is unset.
    QTest::addColumn<QString>("Home");
    Row("HOME unset", QString());
    Row("HOME empty", QStringLiteral(""));
    Row("HOME relative", QStringLiteral("some/folder"));
}

void tst_uStorage::HomeFromUserDatabase()
{
#ifdef Q_OS_WIN
    QSKIP("Windows names the profile folder itself");
#else
    // Without a usable HOME the storage folder is still the user's, never under the current folder.
    QFETCH(QString, Home);
    const passwd* User = getpwuid(geteuid());
    QVERIFY(User && User->pw_dir);
    // Copied at once, since getpwuid returns a pointer to static data that a later call may
    // overwrite.
    const QString Expected = IncludeTrailingPathDelimiter(QDir::cleanPath(QFile::decodeName(User->pw_dir)));
    const QByteArray Saved = qgetenv("HOME");
    if (Home.isNull())
        qunsetenv("HOME");
    else
        qputenv("HOME", Home.toUtf8());
    // All three values are taken before any comparison: a failed QCOMPARE returns immediately and
    // would leave the changed HOME to the tests that follow.
    const QString Profile = UserProfileFolder();
    const QString Documents = UserDocumentsFolder();
    const QString Config = ExpandStorageToken(QStringLiteral("#XDGCONFIG#"), QString(), QString());
    qputenv("HOME", Saved);
    QCOMPARE(Profile, Expected);
    QCOMPARE(Documents, Expected + QStringLiteral("Documents/"));
    // A set XDG_CONFIG_HOME may name a folder outside the home folder, so this value is checked
    // only without it.
    if (!qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
        QCOMPARE(Config, Expected + QStringLiteral(".config/"));
#endif
}

void tst_uStorage::XdgConfigFolder_data()
{
    // Null: the variable is unset. Only an absolute path counts, as the XDG rule asks.
    QTest::addColumn<QString>("Variable");
    QTest::addColumn<QString>("Expected");
    const QString Default = UserProfileFolder() + ".config" + Sep;
    Row("unset", QString(), Default);
    Row("empty", "", Default);
    Row("relative is ignored", "conf", Default);
    Row("absolute", "/srv/conf", QDir::toNativeSeparators("/srv/conf") + Sep);
    Row("absolute with delimiter", "/srv/conf/", QDir::toNativeSeparators("/srv/conf/"));
}

void tst_uStorage::XdgConfigFolder()
{
    QFETCH(QString, Variable);
    QFETCH(QString, Expected);
    const QByteArray Saved = qgetenv("XDG_CONFIG_HOME");
    // qgetenv returns an empty array both for an unset and for an empty variable, so this flag is
    // needed to put back the right one of the two.
    const bool WasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    if (Variable.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", Variable.toUtf8());
    const QString Folder = ::XdgConfigFolder();
    // The token must give the same folder as the function, so both are read under the same
    // setting.
    const QString Token = ExpandStorageToken(QStringLiteral("#XDGCONFIG#"), QString(), QString());
    if (WasSet)
        qputenv("XDG_CONFIG_HOME", Saved);
    else
        qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(Folder, Expected);
    QCOMPARE(Token, Expected);
}

// A layout entry ending in '/' is a folder, any other a file holding "#APPDIR#Data". The expected
// storage folder thus also tells whether Storage.ini was read: with it the path ends in Data,
// without it the program folder itself is used.
void tst_uStorage::DataFolder_data()
{
    // Folders and files of a prefix; the program runs as bin/probe. "<PREFIX>" stands for it.
    QTest::addColumn<QStringList>("Layout");
    QTest::addColumn<QString>("ExpectedData");
    QTest::addColumn<QString>("ExpectedStorage");
    const QString Bin = "<PREFIX>bin" + Sep;
    const QString Shared = "<PREFIX>share" + Sep + "vornak" + Sep;
    Row("portable: Words beside the executable", QStringList{"bin/Words/", "bin/Storage.ini"}, Bin, Bin + "Data" + Sep);
    // Storage.ini is read from the shared folder, but #APPDIR# still means the folder of the
    // executable, so the storage is bin/Data and not share/vornak/Data.
    Row("installed: share/vornak beside bin", QStringList{"share/vornak/Words/", "share/vornak/Storage.ini"}, Shared,
        Bin + "Data" + Sep);
    // Words beside the executable settles the data folder. There is no Storage.ini there, and the
    // one in share/vornak is not consulted, so the storage stays in bin without Data.
    Row("portable wins over an installed tree", QStringList{"bin/Words/", "share/vornak/Storage.ini"}, Bin, Bin);
    Row("neither: the program folder", QStringList{"share/other/"}, Bin, Bin);
}

void tst_uStorage::DataFolder()
{
    QFETCH(QStringList, Layout);
    QFETCH(QString, ExpectedData);
    QFETCH(QString, ExpectedStorage);
    QTemporaryDir Prefix;
    // QFile::copy does not create missing folders, so bin has to exist first.
    QVERIFY(QDir(Prefix.path()).mkpath(QStringLiteral("bin")));
    const QString Program = Prefix.filePath(QStringLiteral("bin/probe"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), Program));
    for (const QString& Entry : Layout) {
        if (Entry.endsWith(u'/')) {
            QVERIFY(QDir(Prefix.path()).mkpath(Entry));
            continue;
        }
        // Creates the parent folder, because opening a file for writing does not.
        QVERIFY(QDir(Prefix.path()).mkpath(QFileInfo(Entry).path()));
        QFile Storage(Prefix.filePath(Entry));
        QVERIFY(Storage.open(QIODevice::WriteOnly));
        Storage.write("#APPDIR#Data");
    }
    QProcess Child;
    Child.start(Program, {QStringLiteral("--child"), QStringLiteral("data")});
    QVERIFY(Child.waitForFinished());
    const QString PrefixFolder = QDir::toNativeSeparators(Prefix.path()) + Sep;
    QCOMPARE(QString::fromUtf8(Child.readAllStandardOutput()),
             QString(ExpectedData + '|' + ExpectedStorage).replace(QLatin1String("<PREFIX>"), PrefixFolder));
}

// Three inputs of a million characters or more cover many replaced tokens, a kept token far from
// the start, and many variables.
void tst_uStorage::LongTemplatesExpandInLinearTime()
{
    // Each replacement edits the text and the search start can lag far behind the token; both
    // must stay linear (the test's timeout catches quadratic work).
    const QString Lead(1000000, u'x');
    QString Template = Lead;
    for (int I = 0; I < 100000; ++I)
        Template += QLatin1String("#APPNAME#");
    QString Expected = Lead;
    for (int I = 0; I < 100000; ++I)
        Expected += QLatin1String("Vornak");
    QCOMPARE(::ExpandStorageTokens(Template, QStringLiteral("Orvane"), QStringLiteral("Vornak")), Expected);

    // The start grows by only 3 for each time "#c#" is found and kept, so it takes about 333,000
    // steps to reach the token. Scanning the lead again at each step would be quadratic.
    const QString Unknown = QString(1000000, u'x') + QStringLiteral("#c#");
    QCOMPARE(::ExpandStorageTokens(Unknown, QStringLiteral("Orvane"), QStringLiteral("Vornak")), Unknown);

    // 200,000 references of 11 characters shrink to 600,000 characters. Moving the whole rest of
    // the text at each replacement would be far too slow.
    QString Variables;
    for (int I = 0; I < 200000; ++I)
        Variables += QLatin1String("%VORNAK_T1%");
    QCOMPARE(::ExpandEnvironmentVariables(Variables), QString(QStringLiteral("one")).repeated(200000));
}

int main(int argc, char** argv)
{
    // The count check guarantees that ChildMain can read argv[2]. The branch comes before the
    // QCoreApplication because the child decides itself whether to create one.
    if (argc > 2 && qstrcmp(argv[1], "--child") == 0)
        return ChildMain(argc, argv);
    QCoreApplication App(argc, argv);
    tst_uStorage Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "tst_uStorage.moc"
