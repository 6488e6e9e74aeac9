// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uConfig.h"
#include "base/uFormat.h"
#include "base/uTextFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

class tst_uTextFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void DecodeText_data();
    void DecodeText();
    void EncodeLines();
    void WriteKeepsOldFileWhenFolderIsGone();
    void ReadRefusesWhatIsNoRegularFile_data();
    void ReadRefusesWhatIsNoRegularFile();
    void WriteKeepsOldFileWhenDiskIsFull();
    void FormatMessage_data();
    void FormatMessage();
    void CommandLineHelpHasFourLines();
};

void tst_uTextFile::DecodeText_data()
{
    QTest::addColumn<QByteArray>("Bytes");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("plain utf-8") << QByteArray("ab\xc3\xa4") << QStringLiteral("ab\u00e4");
    QTest::newRow("utf-8 bom") << QByteArray("\xef\xbb\xbfx") << QStringLiteral("x");
    QTest::newRow("utf-16 le") << QByteArray("\xff\xfex\0y\0", 6) << QStringLiteral("xy");
    QTest::newRow("utf-16 be") << QByteArray("\xfe\xff\0x\0y", 6) << QStringLiteral("xy");
    QTest::newRow("windows-1252") << QByteArray("\x80 \xe4 \x9f") << QStringLiteral("\u20ac \u00e4 \u0178");
    QTest::newRow("lone bom") << QByteArray("\xef\xbb\xbf") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
}

void tst_uTextFile::DecodeText()
{
    QFETCH(QByteArray, Bytes);
    QFETCH(QString, Expected);
    QCOMPARE(::DecodeText(Bytes), Expected);
}

void tst_uTextFile::EncodeLines()
{
    QCOMPARE(::EncodeLines({}), QByteArray());
    QCOMPARE(::EncodeLines({QStringLiteral("a\u00e4"), QString()}), QByteArray("a\xc3\xa4\r\n\r\n"));
}

void tst_uTextFile::WriteKeepsOldFileWhenFolderIsGone()
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("list.txt"));
    QVERIFY(SaveLinesToFile({QStringLiteral("old")}, Name));
    QString Error;
    QVERIFY(!SaveLinesToFile({QStringLiteral("x")}, Dir.filePath(QStringLiteral("missing/list.txt")), &Error));
    QVERIFY(!Error.isEmpty());
    QByteArray Bytes;
    QVERIFY(ReadFileBytes(Name, Bytes));
    QCOMPARE(Bytes, QByteArray("old\r\n"));
}

void tst_uTextFile::ReadRefusesWhatIsNoRegularFile_data()
{
    // A reader of the pipe would wait for a writer forever, one of /dev/zero would fill memory.
    QTest::addColumn<QString>("Kind");
#ifdef Q_OS_UNIX
    QTest::newRow("named pipe") << "pipe";
    QTest::newRow("link to /dev/zero") << "device";
#endif
    QTest::newRow("folder") << "folder";
}

void tst_uTextFile::ReadRefusesWhatIsNoRegularFile()
{
    QFETCH(QString, Kind);
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("Main.de.po"));
    const QByteArray Encoded = QFile::encodeName(Name);
#ifdef Q_OS_UNIX
    if (Kind == QLatin1String("pipe"))
        QCOMPARE(mkfifo(Encoded.constData(), 0666), 0);
    else if (Kind == QLatin1String("device"))
        QCOMPARE(symlink("/dev/zero", Encoded.constData()), 0);
    else
#endif
        QVERIFY(QDir().mkdir(Name));
    QByteArray Bytes("left over");
    QString Error;
    QVERIFY(!ReadFileBytes(Name, Bytes, &Error));
    QCOMPARE(Error, QStringLiteral("Not a regular file"));
    QString Text;
    QVERIFY(!ReadTextFile(Name, Text));
}

void tst_uTextFile::WriteKeepsOldFileWhenDiskIsFull()
{
#ifdef Q_OS_UNIX
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("list.txt"));
    QVERIFY(SaveLinesToFile({QStringLiteral("old")}, Name));
    // A full disk, also for root: no file of this process may grow beyond 4 bytes meanwhile.
    rlimit Saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &Saved), 0);
    rlimit Small = Saved;
    Small.rlim_cur = 4;
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &Small), 0);
    QString Error;
    const bool Written = SaveLinesToFile({QStringLiteral("new"), QStringLiteral("list")}, Name, &Error);
    setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, OldHandler);
    QVERIFY(!Written);
    QCOMPARE(Error, Name + QStringLiteral(": File too large"));
    QByteArray Bytes;
    QVERIFY(ReadFileBytes(Name, Bytes));
    QCOMPARE(Bytes, QByteArray("old\r\n"));
    QCOMPARE(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.txt")});
#else
    QSKIP("The full disk is simulated with a file size limit");
#endif
}

void tst_uTextFile::FormatMessage_data()
{
    QTest::addColumn<QString>("Pattern");
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("one") << "Open %s now" << QStringList{"x"} << "Open x now";
    QTest::newRow("argument with %s is not expanded again") << "%s and %s" << QStringList{"%s", "b"} << "%s and b";
    QTest::newRow("missing argument") << "%s-%s" << QStringList{"a"} << "a-";
    QTest::newRow("other percent signs stay") << "100% %d" << QStringList{} << "100% %d";
}

void tst_uTextFile::FormatMessage()
{
    QFETCH(QString, Pattern);
    QFETCH(QStringList, Arguments);
    QFETCH(QString, Expected);
    QCOMPARE(::FormatMessage(Pattern, Arguments), Expected);
}

void tst_uTextFile::CommandLineHelpHasFourLines()
{
    const QStringList Lines = CommandLineHelp().split(QStringLiteral("\r\n"));
    QCOMPARE(Lines.size(), 4);
    QCOMPARE(Lines[0], QStringLiteral("Command line parameters:"));
    QVERIFY(Lines[1].isEmpty());
    QVERIFY(Lines[2].startsWith(QStringLiteral("--file <filename> - ")));
    QVERIFY(Lines[3].startsWith(QStringLiteral("--clipboard - ")));
}

QTEST_GUILESS_MAIN(tst_uTextFile)
#include "tst_uTextFile.moc"
