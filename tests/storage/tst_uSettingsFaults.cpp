// SPDX-License-Identifier: GPL-3.0-or-later
// Real faults while Settings.ini or a password list is written: the saving process killed at
// random moments, and a full disk (a file size limit). The file must always hold either the
// complete old or the complete new content.
#include "base/uTextFile.h"
#include "storage/uSettings.h"
#include "support/SelfAsChild.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <cstdio>

namespace {
// The two contents that the saving child writes in turn. The second is large, so that its write
// takes many system calls and a kill often lands in the middle of one.
enum class TContent
{
    Small,
    Large
};

void FillSettings(TSettings& S, TContent Content)
{
    S.Reset();
    if (Content == TContent::Large) {
        S.CustomChars = QString(200000, u'x');
        S.PasswordLength = 99;
    }
}

QStringList PasswordLines(TContent Content)
{
    const int Count = Content == TContent::Large ? 1000 : 5;
    const int Length = Content == TContent::Large ? 1000 : 10;
    QStringList Lines;
    for (int I = 0; I < Count; ++I)
        Lines.append(QString(Length, QChar(u'a' + I % 26)));
    return Lines;
}

QByteArray ExpectedBytes(const QString& Kind, TContent Content)
{
    if (Kind == QLatin1String("settings")) {
        TSettings S;
        FillSettings(S, Content);
        return S.SaveToBytes();
    }
    return EncodeLines(PasswordLines(Content));
}

bool Save(const QString& Kind, TContent Content, const QString& FileName)
{
    if (Kind == QLatin1String("settings")) {
        FillSettings(Settings, Content);
        return Settings.SaveToFile(FileName);
    }
    return SaveLinesToFile(PasswordLines(Content), FileName);
}

QByteArray FileBytes(const QString& FileName)
{
    QByteArray Bytes;
    if (!ReadFileBytes(FileName, Bytes))
        return QByteArrayLiteral("<missing or unreadable>");
    return Bytes;
}

// Child modes, run by this same program:
//   --child save-loop <kind> <file>: saves large and small content in turn until killed; says
//     "ready <microseconds per save>" on standard output once it has timed a few saves.
//   --child save-once <kind> <file>: saves the large content once; exit status 0 on success.
int ChildMain(const QStringList& Arguments)
{
    const QString Mode = Arguments.value(0);
    const QString Kind = Arguments.value(1);
    const QString FileName = Arguments.value(2);
    if (Mode == QLatin1String("save-once"))
        return Save(Kind, TContent::Large, FileName) ? 0 : 1;
    if (Mode != QLatin1String("save-loop"))
        return 99;
    QElapsedTimer Timer;
    Timer.start();
    const int Timed = 4;
    for (int I = 0; I < Timed; ++I)
        Save(Kind, I % 2 ? TContent::Small : TContent::Large, FileName);
    std::printf("ready %lld\n", Timer.nsecsElapsed() / 1000 / Timed);
    std::fflush(stdout);
    for (int I = 0;; ++I)
        Save(Kind, I % 2 ? TContent::Small : TContent::Large, FileName);
}
} // namespace

class tst_uSettingsFaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void KillWhileSaving_data();
    void KillWhileSaving();
    void FullDiskKeepsOldList();
};

void tst_uSettingsFaults::KillWhileSaving_data()
{
    QTest::addColumn<QString>("Kind");
    QTest::newRow("Settings.ini") << "settings";
    QTest::newRow("password list") << "lines";
}

void tst_uSettingsFaults::KillWhileSaving()
{
    QFETCH(QString, Kind);
    const QByteArray Small = ExpectedBytes(Kind, TContent::Small);
    const QByteArray Large = ExpectedBytes(Kind, TContent::Large);
    QTemporaryDir Dir;
    const QString FileName = Dir.filePath(Kind == QLatin1String("settings") ? QStringLiteral("Settings.ini")
                                                                            : QStringLiteral("Passwords.txt"));
    QVERIFY(Save(Kind, TContent::Small, FileName));

    // A process start under Wine costs half a second: fewer kills there, still far more than
    // needed to land both outcomes (each about half the time).
#ifdef Q_OS_WIN
    const int Rounds = 40;
#else
    const int Rounds = 300;
#endif
    int Counts[2] = {0, 0};
    for (int Round = 0; Round < Rounds; ++Round) {
        QProcess Child;
        Child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), QStringLiteral("save-loop"), Kind, FileName});
        QVERIFY2(Child.waitForReadyRead(60000), qPrintable(Child.errorString()));
        const QList<QByteArray> Ready = Child.readLine().trimmed().split(' ');
        QCOMPARE(Ready.value(0), QByteArray("ready"));
        // Anywhere within the next two saves of each kind.
        const qint64 Cycle = qMax<qint64>(Ready.value(1).toLongLong(), 1) * 4;
        QThread::usleep(QRandomGenerator::global()->bounded(Cycle));
        Child.kill();
        QVERIFY(Child.waitForFinished(60000));
        QCOMPARE(Child.exitStatus(), QProcess::CrashExit);

        const QByteArray Bytes = FileBytes(FileName);
        if (Bytes == Small)
            ++Counts[0];
        else if (Bytes == Large)
            ++Counts[1];
        else
            QFAIL(qPrintable(QStringLiteral("round %1: the file holds %2 bytes that are neither the old nor the new "
                                            "content")
                                 .arg(Round)
                                 .arg(Bytes.size())));
    }
    // Both outcomes occur, or the kills never landed in the middle of the saving.
    qInfo("%d kills left the small content, %d the large one", Counts[0], Counts[1]);
    QVERIFY(Counts[0] > 0 && Counts[1] > 0);
}

void tst_uSettingsFaults::FullDiskKeepsOldList()
{
#ifdef Q_OS_UNIX
    // A file size limit of 64 KiB with SIGXFSZ ignored: writes beyond it fail with EFBIG, as on a
    // full disk. The large list is about 1 MB.
    QTemporaryDir Dir;
    const QString FileName = Dir.filePath(QStringLiteral("Passwords.txt"));
    QVERIFY(Save(QStringLiteral("lines"), TContent::Small, FileName));
    QProcess Child;
    Child.start(QStringLiteral("bash"),
                {QStringLiteral("-c"), QStringLiteral("ulimit -f 64; trap '' XFSZ; exec \"$0\" \"$@\""),
                 QCoreApplication::applicationFilePath(), QStringLiteral("--child"), QStringLiteral("save-once"),
                 QStringLiteral("lines"), FileName});
    QVERIFY(Child.waitForFinished(60000));
    QCOMPARE(Child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Child.exitCode(), 1);
    QCOMPARE(FileBytes(FileName), ExpectedBytes(QStringLiteral("lines"), TContent::Small));
    // No half-written temporary file stays behind either.
    QCOMPARE(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Passwords.txt")});
#else
    QSKIP("The full disk is made with a POSIX file size limit");
#endif
}

int main(int argc, char** argv)
{
    if (const std::optional<QStringList> Arguments = ChildArguments(argc, argv))
        return ChildMain(*Arguments);
    QCoreApplication App(argc, argv);
    tst_uSettingsFaults Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "tst_uSettingsFaults.moc"
