// SPDX-License-Identifier: GPL-3.0-or-later
// What only Windows has, checked on Windows itself (or Wine): the shell's special folders behind
// the Storage.ini tokens, backslash paths, the executable's version resource as the program's
// version (this test program carries 7.6.5.4), the system's random generator, and what Windows
// makes of the name of a file to write (data streams, devices, long paths, trailing dots).
#include "support/ProgramFolder.h"
#include "base/uRunningProgram.h"
#include "base/uTextUtils.h"
#include "base/uVersionInfo.h"
#include "base/uWindowsPath.h"
#include "generator/uRandom.h"
#include "generator/uWordLists.h"
#include "storage/uStorage.h"
#include "ui/fAbout.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <array>

class tst_WindowsPlatform : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void StorageTokensAreTheShellFolders_data();
    void StorageTokensAreTheShellFolders();
    void BackslashPaths();
    void VersionComesFromTheResource();
    void SystemRandomFillsEveryByte();
    void FileSwitchTakesAnyName();
    void WindowsReadingOfNames_data();
    void WindowsReadingOfNames();
    void FileSwitchWithWindowsNames();
};

void tst_WindowsPlatform::StorageTokensAreTheShellFolders_data()
{
    // The profile and the public folder as the system's own variables name them, independently
    // of the shell folder calls under test.
    const QString Profile = qEnvironmentVariable("USERPROFILE");
    const QString Public = qEnvironmentVariable("PUBLIC");
    QTest::addColumn<QString>("Template");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("profile") << "#USERPROFILE#Data" << Profile + "\\Data";
    QTest::newRow("documents") << "#USERDOCUMENTS#" << Profile + "\\Documents\\";
    QTest::newRow("public documents") << "#PUBLICDOCUMENTS#" << Public + "\\Documents\\";
    QTest::newRow("user") << "#USER#" << Profile + "\\Documents\\Orvane\\Vornak\\";
    QTest::newRow("all users") << "#ALL#" << Public + "\\Documents\\Orvane\\Vornak\\";
}

void tst_WindowsPlatform::StorageTokensAreTheShellFolders()
{
    QFETCH(QString, Template);
    QFETCH(QString, Expected);
    QVERIFY(!qEnvironmentVariableIsEmpty("USERPROFILE") && !qEnvironmentVariableIsEmpty("PUBLIC"));
    QCOMPARE(ExpandStorageTokens(Template, QStringLiteral("Orvane"), QStringLiteral("Vornak")), Expected);
    // The shell folders exist: a Settings.ini below them could be written.
    QVERIFY(QFileInfo(UserDocumentsFolder()).isDir());
    QVERIFY(QFileInfo(PublicDocumentsFolder()).isDir());
}

void tst_WindowsPlatform::BackslashPaths()
{
    QCOMPARE(IncludeTrailingPathDelimiter(QStringLiteral("C:\\Data")), QStringLiteral("C:\\Data\\"));
    QCOMPARE(IncludeTrailingPathDelimiter(QStringLiteral("C:\\Data\\")), QStringLiteral("C:\\Data\\"));
    QCOMPARE(IncludeTrailingPathDelimiter(QStringLiteral("C:/Data/")), QStringLiteral("C:/Data/"));
    QCOMPARE(AppendPathParts(QStringLiteral("D:\\Stick"), {QStringLiteral("Orvane"), QStringLiteral("Vornak")}),
             QStringLiteral("D:\\Stick\\Orvane\\Vornak\\"));
    QVERIFY(ProgramFolder().endsWith(u'\\'));
    QCOMPARE(ProgramFolder(), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + u'\\');

    // A word list named by a backslash path is read from there.
    QTemporaryDir Dir;
    QFile File(Dir.filePath(QStringLiteral("Mine.txt")));
    QVERIFY(File.open(QIODevice::WriteOnly));
    File.write("alpha\r\nbravo\r\n");
    File.close();
    const QString Native = QDir::toNativeSeparators(File.fileName());
    QVERIFY(Native.contains(u'\\'));
    QCOMPARE(ResolveWordListFile(Native), Native);
    TWordList Words;
    LoadWordList(Native, Words);
    QCOMPARE(Words.size(), 2);
    QCOMPARE(Words[1], QStringLiteral("bravo"));
}

void tst_WindowsPlatform::VersionComesFromTheResource()
{
    QVERIFY(RunningProgramFile().endsWith(QStringLiteral("tst_WindowsPlatform.exe"), Qt::CaseInsensitive));
    TVersionInfo Info;
    Info.Load();
    const TFileVersion Version = Info.FixedInfo();
    QCOMPARE(QList<int>({Version.Major, Version.Minor, Version.Release, Version.Build}), QList<int>({7, 6, 5, 4}));
    QCOMPARE(GetVersionString(), QStringLiteral("7.6.5.4 Beta"));
    TFormAbout About;
    QCOMPARE(About.findChild<QLabel*>(QStringLiteral("Label_Version"))->text(), QStringLiteral("Version: 7.6.5.4 Beta"));
}

void tst_WindowsPlatform::SystemRandomFillsEveryByte()
{
    // BCryptGenRandom behind the pool: two large reads, each byte position written (a buffer
    // left as it was would keep its marker) and the two reads different.
    std::array<std::uint8_t, 1 << 16> First;
    std::array<std::uint8_t, 1 << 16> Second;
    First.fill(0xA5);
    Second.fill(0xA5);
    ReadSystemRandom(First);
    ReadSystemRandom(Second);
    QVERIFY(First != Second);
    std::array<int, 256> Counts{};
    for (const std::uint8_t Byte : First)
        ++Counts[Byte];
    // 65536 bytes: each value about 256 times; below 128 or above 400 is far beyond chance.
    for (int Value = 0; Value < 256; ++Value)
        QVERIFY2(Counts[Value] > 128 && Counts[Value] < 400, qPrintable(QString::number(Value)));
}

void tst_WindowsPlatform::FileSwitchTakesAnyName()
{
    // Outside the ANSI code page (1252 here): only the wide command line carries these.
    const QString Name = QStringLiteral(u"Pässe-\u65e5\u672c-\u0416.txt");
    TProgramFolder Folder;
    const TRunResult Run = Folder.Run({QStringLiteral("--file"), Name});
    QVERIFY2(Run.ExitCode == 0, Run.Err.constData());
    QCOMPARE(Folder.ReadFile(Name).count("\r\n"), 5);
}

void tst_WindowsPlatform::WindowsReadingOfNames_data()
{
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QString>("Path");
    QTest::addColumn<QString>("Refusal");
    QTest::addColumn<bool>("Trimmed");
    const QString Stream = QStringLiteral("alternate data stream");
    const QString Device = QStringLiteral("device path");
    QTest::newRow("plain") << "C:\\dir\\list.txt" << "C:\\dir\\list.txt" << "" << false;
    QTest::newRow("slashes") << "C:/dir/list.txt" << "C:\\dir\\list.txt" << "" << false;
    QTest::newRow("relative to the drive's folder") << "C:list.txt" << "C:list.txt" << "" << false;
    QTest::newRow("parent folder") << "..\\list.txt" << "..\\list.txt" << "" << false;
    QTest::newRow("stream") << "list.txt:secret" << "" << Stream << false;
    QTest::newRow("stream with its type") << "C:\\dir\\list.txt:secret:$DATA" << "" << Stream << false;
    QTest::newRow("device namespace") << "\\\\.\\C:\\list.txt" << "" << Device << false;
    QTest::newRow("a disk") << "//./PhysicalDrive0" << "" << Device << false;
    QTest::newRow("long path of a device") << "\\\\?\\GLOBALROOT\\Device\\Null" << "" << Device << false;
    QTest::newRow("long path") << "\\\\?\\C:\\dir\\list.txt" << "C:\\dir\\list.txt" << "" << false;
    QTest::newRow("long path of a share") << "\\\\?\\UNC\\server\\share\\list.txt"
                                          << "\\\\server\\share\\list.txt" << "" << false;
    QTest::newRow("trailing dot") << "list.txt." << "list.txt" << "" << true;
    QTest::newRow("trailing spaces and dots in folder and name") << "dir. \\list.txt . "
                                                                 << "dir\\list.txt" << "" << true;
}

void tst_WindowsPlatform::WindowsReadingOfNames()
{
    QFETCH(QString, Name);
    QFETCH(QString, Path);
    QFETCH(QString, Refusal);
    QFETCH(bool, Trimmed);
    const TWindowsPath Read = WindowsPathForWriting(Name);
    QCOMPARE(Read.Path, Path);
    QVERIFY2(Refusal.isEmpty() ? Read.Refusal.isEmpty() : Read.Refusal.contains(Refusal), qPrintable(Read.Refusal));
    QCOMPARE(Read.Trimmed, Trimmed);
}

// Through the program: our words name the path and nothing is written; a long path is written
// where the file system allows it; a trailing dot is dropped, and the run says where the list went.
void tst_WindowsPlatform::FileSwitchWithWindowsNames()
{
    TProgramFolder Folder;
    const TRunResult Stream = Folder.Run({QStringLiteral("--file"), QStringLiteral("list.txt:secret")});
    QCOMPARE(Stream.ExitCode, 1);
    QVERIFY2(Stream.Err.contains("list.txt:secret: The colon names an alternate data stream"), Stream.Err.constData());
    QVERIFY(!QFile::exists(Folder.Path(QStringLiteral("list.txt"))));

    const TRunResult Device = Folder.Run({QStringLiteral("--file"), QStringLiteral("\\\\.\\C:\\list.txt")});
    QCOMPARE(Device.ExitCode, 1);
    QVERIFY2(Device.Err.contains("\\\\.\\C:\\list.txt: This is a device path"), Device.Err.constData());

    // Deeper than MAX_PATH (260 characters).
    QString Deep = QDir::toNativeSeparators(Folder.Path(QStringLiteral("deep")));
    while (Deep.size() < 300)
        Deep += QStringLiteral("\\folder-of-a-long-path");
    QVERIFY(QDir().mkpath(Deep));
    const QString LongName = QStringLiteral("\\\\?\\") + Deep + QStringLiteral("\\list.txt");
    const TRunResult Long = Folder.Run({QStringLiteral("--file"), LongName});
    QVERIFY2(Long.ExitCode == 0, Long.Err.constData());
    QFile Written(Deep + QStringLiteral("\\list.txt"));
    QVERIFY(Written.open(QIODevice::ReadOnly));
    QCOMPARE(Written.readAll().count("\r\n"), 5);

    const TRunResult Dot = Folder.Run({QStringLiteral("--file"), QStringLiteral("dotted.txt.")});
    QVERIFY2(Dot.ExitCode == 0, Dot.Err.constData());
    QCOMPARE(Folder.ReadFile(QStringLiteral("dotted.txt")).count("\r\n"), 5);
    QVERIFY2(Dot.Err.contains("Windows drops trailing dots and spaces from names: the list was written to dotted.txt."),
             Dot.Err.constData());
}

QTEST_MAIN(tst_WindowsPlatform)
#include "tst_WindowsPlatform.moc"
