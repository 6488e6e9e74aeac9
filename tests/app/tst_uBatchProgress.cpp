// SPDX-License-Identifier: GPL-3.0-or-later
// Through the built program: a long --file run shows its progress on standard error only when
// that is a terminal, as one line rewritten in place and erased at the end.
#include "support/ProgramFolder.h"

namespace {
// Digits in runs of at most two over ten thousand characters: a few seconds for a thousand.
const QStringList LongRun{
    QStringLiteral("--file"),  QStringLiteral("out.txt"),
    QStringLiteral("--rules"), QStringLiteral("allowed: digit; max-consecutive: 2; minlength: 1000"),
    QStringLiteral("--length"), QStringLiteral("1000"), QStringLiteral("--count"), QStringLiteral("20000")};
const QStringList ShortRun{QStringLiteral("--file"), QStringLiteral("out.txt"), QStringLiteral("--count"),
                           QStringLiteral("5")};

// Starts the program with standard error on a new pseudo-terminal and prints what arrived there.
const QString OnTerminal = QStringLiteral("python3 -c \"import os, pty, subprocess, sys\n"
                                          "master, slave = pty.openpty()\n"
                                          "child = subprocess.Popen(sys.argv[1:], stderr=slave)\n"
                                          "os.close(slave)\n"
                                          "seen = b''\n"
                                          "while True:\n"
                                          "    try:\n"
                                          "        data = os.read(master, 4096)\n"
                                          "    except OSError:\n"
                                          "        break\n"
                                          "    if not data:\n"
                                          "        break\n"
                                          "    seen += data\n"
                                          "sys.stdout.buffer.write(seen)\n"
                                          "sys.exit(child.wait())\"");

int LineCount(const TProgramFolder& Folder)
{
    return int(Folder.ReadFile(QStringLiteral("out.txt")).count("\r\n"));
}
} // namespace

class tst_uBatchProgress : public QObject
{
    Q_OBJECT

private slots:
    void NeverWithoutTerminal();
    void OnTerminalOnlyWhenLong();
};

void tst_uBatchProgress::NeverWithoutTerminal()
{
    TProgramFolder Folder;
    QVERIFY(Folder.IsValid());
    const TRunResult Run = Folder.Run(LongRun, {}, {}, 120000);
    QCOMPARE(Run.ExitCode, 0);
    QCOMPARE(Run.Err, QByteArray());
    QCOMPARE(LineCount(Folder), 20000);
}

void tst_uBatchProgress::OnTerminalOnlyWhenLong()
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        QSKIP("python3 is needed for a pseudo-terminal");
    TProgramFolder Folder;
    QVERIFY(Folder.IsValid());

    const TRunResult Short = Folder.Run(ShortRun, {}, OnTerminal);
    QCOMPARE(Short.ExitCode, 0);
    QCOMPARE(Short.Out, QByteArray());

    const TRunResult Long = Folder.Run(LongRun, {}, OnTerminal, 120000);
    QCOMPARE(Long.ExitCode, 0);
    QCOMPARE(LineCount(Folder), 20000);
    // Redrawn in place, never a new line, and blanked out before the program ends.
    const QRegularExpression Shape(
        QRegularExpression::anchoredPattern(QStringLiteral("(\\rVornak: \\d+/20000 \\(\\d+ %\\) *)+\\r +\\r")));
    QVERIFY2(Shape.match(QString::fromUtf8(Long.Out)).hasMatch(), Long.Out.constData());

    // Quiet means quiet, on a terminal too.
    const TRunResult Quiet = Folder.Run(LongRun + QStringList{QStringLiteral("-q")}, {}, OnTerminal, 120000);
    QCOMPARE(Quiet.ExitCode, 0);
    QCOMPARE(Quiet.Out, QByteArray());
}

QTEST_GUILESS_MAIN(tst_uBatchProgress)
#include "tst_uBatchProgress.moc"
