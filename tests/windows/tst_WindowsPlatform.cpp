// SPDX-License-Identifier: GPL-3.0-or-later
// What only Windows has, checked on Windows itself (or Wine): the shell's special folders behind
// the Storage.ini tokens, backslash paths, the executable's version resource as the program's
// version (this test program carries 7.6.5.4), and the system's random generator.
#include "support/ProgramFolder.h"
#include "base/uRunningProgram.h"
#include "base/uTextUtils.h"
#include "base/uVersionInfo.h"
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

QTEST_MAIN(tst_WindowsPlatform)
#include "tst_WindowsPlatform.moc"
