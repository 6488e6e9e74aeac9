// SPDX-License-Identifier: GPL-3.0-or-later
// Options.ini: the clamp of the clipboard delay, what a save keeps and when it writes at all, and
// the files that cannot be read (no permission, a pipe, a device, a folder), which are errors and
// are never replaced.
#include "DataRow.h"
#include "base/uError.h"
#include "storage/uOptions.h"
#include "support/SelfAsChild.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
// Writes Bytes as Options.ini into Dir and returns the options read from it. The file stays there,
// so a test can save over it under the same name. If the write fails the result keeps its initial
// values, and an error thrown by the load passes on to the test.
TOptions Loaded(const QByteArray& Bytes, const QTemporaryDir& Dir)
{
    const QString Name = Dir.filePath(QStringLiteral("Options.ini"));
    TOptions Result;
    if (WriteTestFile(Name, Bytes))
        Result.LoadFromFile(Name);
    return Result;
}

// Child modes: "load FILE" prints the delay read or the error (exit status 2); "save FILE" saves a
// changed delay (exit status 0 when saved).
int ChildMain(const QStringList& Arguments)
{
    // value() gives an empty string for a missing argument, so a call without a mode ends at the
    // last return.
    const QString Mode = Arguments.value(0);
    const QString File = Arguments.value(1);
    Options.Reset();
    if (Mode == QLatin1String("load")) {
        try {
            Options.LoadFromFile(File);
            QTextStream(stdout) << "loaded " << Options.ClearClipboardAfterSeconds;
            return 0;
        } catch (const EVornakError& Error) {
            // The exception cannot cross the process border, so its text goes to standard output,
            // where the parent compares it.
            QTextStream(stdout) << Error.Message();
            return 2;
        }
    }
    if (Mode == QLatin1String("save")) {
        Options.ClearClipboardAfterSeconds = 5;
        // A failed save is reported by the return value, not by an exception, and becomes exit
        // status 1.
        return Options.SaveToFile(File) ? 0 : 1;
    }
    // Apart from the statuses above, so that a mistyped mode is never taken for an expected
    // failure.
    return 99;
}
} // namespace

// Every test works in a temporary folder of its own. The earlier ones compare values and exact
// file bytes; the last two hold the rule for a file that cannot be read: LoadFromFile throws
// EVornakError, SaveToFile returns false, and the file stays as it was.
class tst_uOptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ClearAfterSecondsIsClamped_data();
    void ClearAfterSecondsIsClamped();
    void SaveKeepsWhatItDoesNotKnow();
    void GeneratorKeysRoundTrip();
    void UnchangedFileIsNotRewritten();
    void SpecialFileIsAnErrorAndStays_data();
    void SpecialFileIsAnErrorAndStays();
    void UnreadableFileIsAnErrorAndStays_data();
    void UnreadableFileIsAnErrorAndStays();
};

void tst_uOptions::ClearAfterSecondsIsClamped_data()
{
    QTest::addColumn<QByteArray>("Value");
    QTest::addColumn<int>("Seconds");
    // Row deduces its types from the arguments, and they must be those of the columns; hence the
    // explicit QByteArray.
    Row("negative", QByteArray("-5"), 0);
    Row("zero: never cleared", QByteArray("0"), 0);
    Row("in range", QByteArray("90"), 90);
    Row("the most, an hour", QByteArray("3600"), 3600);
    Row("one more", QByteArray("3601"), 3600);
    // A dollar sign marks a hexadecimal number. This one, 2147483647, still fits 32 bits, so it is
    // read and then clamped to 3600.
    Row("the largest integer", QByteArray("$7FFFFFFF"), 3600);
    Row("no number keeps the default", QByteArray("soon"), TOptions::DefaultClearClipboardAfterSeconds);
    // A value that does not fit is treated as no number at all: it gives the default, not the
    // upper limit as the row with the largest integer does.
    Row("too large for 32 bits keeps the default", QByteArray("99999999999"),
        TOptions::DefaultClearClipboardAfterSeconds);
}

void tst_uOptions::ClearAfterSecondsIsClamped()
{
    QFETCH(QByteArray, Value);
    QFETCH(int, Seconds);
    QTemporaryDir Dir;
    QCOMPARE(Loaded("[Clipboard]\r\nClearAfterSeconds=" + Value + "\r\n", Dir).ClearClipboardAfterSeconds, Seconds);
}

void tst_uOptions::SaveKeepsWhatItDoesNotKnow()
{
    // What a newer version (or a hand) wrote stays in place: sections, keys and their order.
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("Options.ini"));
    // Line feeds and no blank lines between sections: the save below writes CR LF and puts a blank
    // line before each further section.
    QVERIFY(WriteTestFile(Name, "[Future]\nColour=blue\n[Clipboard]\nLater=1\nClearAfterSeconds=10\n"
                                "[Generator]\nPasswordRules=minlength: 12\nExtra=x\n"));
    TOptions Read;
    QVERIFY(Read.LoadFromFile(Name));
    QCOMPARE(Read.ClearClipboardAfterSeconds, 10);
    QCOMPARE(Read.Generation.PasswordRules, QStringLiteral("minlength: 12"));
    Read.ClearClipboardAfterSeconds = 45;
    QVERIFY(Read.SaveToFile(Name));
    // Only the delay's value changes in place, behind the unknown key Later. The two generator
    // keys missing from the file are added empty at the end of their section; UseSymbols and
    // EveryClass are not set and so do not appear.
    QCOMPARE(ReadTestFile(Name),
             QByteArray("[Future]\r\nColour=blue\r\n\r\n[Clipboard]\r\nLater=1\r\nClearAfterSeconds=45\r\n"
                        "\r\n[Generator]\r\nPasswordRules=minlength: 12\r\nExtra=x\r\nPasswordSite=\r\n"
                        "ExcludedCharacters=\r\n"));
}

void tst_uOptions::GeneratorKeysRoundTrip()
{
    // The keys by their spelling in files already written: each is read back and written as it was,
    // and keys of a newer kind appear only once set.
    QTemporaryDir Dir;
    // Already laid out as a save writes it, so the result can be compared byte for byte.
    const QByteArray File = "[Generator]\r\nPasswordRules=required: digit\r\nPasswordSite=example.com\r\n"
                            "ExcludedCharacters=0O'\"\r\nUseSymbols=1\r\nEveryClass=1\r\n";
    TOptions Read = Loaded(File, Dir);
    QCOMPARE(Read.Generation.PasswordRules, QStringLiteral("required: digit"));
    QCOMPARE(Read.Generation.PasswordSite, QStringLiteral("example.com"));
    QCOMPARE(Read.Generation.ExcludedCharacters, QStringLiteral("0O'\""));
    QVERIFY(Read.Generation.UseSymbols);
    QVERIFY(Read.Generation.EveryClass);
    const QString Name = Dir.filePath(QStringLiteral("Options.ini"));
    QVERIFY(Read.SaveToFile(Name));
    // The file had no Clipboard section; the save appends it with the default of 30 seconds and
    // leaves the rest untouched.
    QCOMPARE(ReadTestFile(Name), File + "\r\n[Clipboard]\r\nClearAfterSeconds=30\r\n");

    TOptions Fresh;
    Fresh.Generation.ExcludedCharacters = QStringLiteral("#");
    // A save merges into the file it finds, so the old one must go to show what a fresh file
    // contains.
    QVERIFY(QFile::remove(Name));
    QVERIFY(Fresh.SaveToFile(Name));
    QCOMPARE(ReadTestFile(Name), QByteArray("[Clipboard]\r\nClearAfterSeconds=30\r\n\r\n[Generator]\r\n"
                                            "PasswordRules=\r\nPasswordSite=\r\nExcludedCharacters=#\r\n"));
    // Cleared again, a newer key stays in the file with its new value.
    QVERIFY(WriteTestFile(Name, File));
    // The file again says UseSymbols=1. Leaving the key out because it is now off would keep the
    // old 1, and the next load would turn it on again.
    Read.Generation.UseSymbols = false;
    QVERIFY(Read.SaveToFile(Name));
    QVERIFY(ReadTestFile(Name).contains("\r\nUseSymbols=0\r\n"));
}

void tst_uOptions::UnchangedFileIsNotRewritten()
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("Options.ini"));
    TOptions First;
    First.Reset();
    First.Generation.PasswordRules = QStringLiteral("required: digit");
    QVERIFY(First.SaveToFile(Name));
    const QByteArray Written = ReadTestFile(Name);
    QVERIFY(Written.contains("PasswordRules=required: digit\r\n"));
    // An hour ago, so that a rewrite within the same second would still show.
    const QDateTime Past = QDateTime::currentDateTime().addSecs(-3600);
    {
        // The inner block closes the file before the options are loaded, so no open handle stands
        // in the way of the save.
        QFile File(Name);
        QVERIFY(File.open(QIODevice::ReadWrite));
        QVERIFY(File.setFileTime(Past, QFileDevice::FileModificationTime));
    }
    const QFileInfo Before(Name);
    TOptions Again;
    QVERIFY(Again.LoadFromFile(Name));
    // Nothing changed since the load, so the save reports success without writing.
    QVERIFY(Again.SaveToFile(Name));
    QCOMPARE(ReadTestFile(Name), Written);
    const QFileInfo After(Name);
    QCOMPARE(After.lastModified(), Before.lastModified());
    // Compared in whole seconds, since a file system may keep less of the time than QDateTime
    // does.
    QCOMPARE(After.lastModified().toSecsSinceEpoch(), Past.toSecsSinceEpoch());
#ifdef Q_OS_UNIX
    struct stat BeforeStatus = {};
    QCOMPARE(stat(QFile::encodeName(Name).constData(), &BeforeStatus), 0);
    // A change is written, as a new file in its place.
    Again.ClearClipboardAfterSeconds = 7;
    QVERIFY(Again.SaveToFile(Name));
    struct stat AfterStatus = {};
    QCOMPARE(stat(QFile::encodeName(Name).constData(), &AfterStatus), 0);
    // A file written over in place would keep its inode number; a different one shows that the
    // path now leads to another file.
    QVERIFY(AfterStatus.st_ino != BeforeStatus.st_ino);
    QVERIFY(ReadTestFile(Name).contains("ClearAfterSeconds=7\r\n"));
#endif
}

void tst_uOptions::SpecialFileIsAnErrorAndStays_data()
{
    QTest::addColumn<QString>("Kind");
    Row("a named pipe (never waited on)", "pipe");
    Row("a link to /dev/zero (never read to its end)", "device");
    Row("a folder", "folder");
}

void tst_uOptions::SpecialFileIsAnErrorAndStays()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, Kind);
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("Options.ini"));
    if (Kind == QLatin1String("pipe"))
        QCOMPARE(mkfifo(QFile::encodeName(Name).constData(), 0600), 0);
    else if (Kind == QLatin1String("device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), Name));
    else
        QVERIFY(QDir(Dir.path()).mkdir(QStringLiteral("Options.ini")));
    // lstat looks at the link itself; stat would follow it and describe /dev/zero.
    struct stat Before = {};
    QCOMPARE(lstat(QFile::encodeName(Name).constData(), &Before), 0);

    TOptions Read;
    // A value that is not the default, so the check after the failed load would notice a reset as
    // well as a changed value.
    Read.ClearClipboardAfterSeconds = 12;
    try {
        Read.LoadFromFile(Name);
        QFAIL("loaded without an error");
    } catch (const EVornakError& Error) {
        QVERIFY2(Error.Message().startsWith(
                     QStringLiteral("Cannot read the options file \"%1\": ").arg(QDir::toNativeSeparators(Name))),
                 qPrintable(Error.Message()));
    }
    QCOMPARE(Read.ClearClipboardAfterSeconds, 12);
    // The save has to refuse too: putting a regular file in its place would destroy what the user
    // has there.
    QVERIFY(!Read.SaveToFile(Name));
    struct stat After = {};
    QCOMPARE(lstat(QFile::encodeName(Name).constData(), &After), 0);
    QCOMPARE(After.st_ino, Before.st_ino);
    QCOMPARE(After.st_mode, Before.st_mode);
    // QDir::System makes the listing include pipes and device links. The single name also shows
    // that no temporary file was left behind.
    QCOMPARE(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Options.ini")});
#else
    QSKIP("Named pipes and device links are POSIX");
#endif
}

void tst_uOptions::UnreadableFileIsAnErrorAndStays_data()
{
    // Octal permission bits: 0200 lets the owner write but not read, 0 allows neither.
    QTest::addColumn<int>("Mode");
    Row("write-only", 0200);
    Row("no permission at all", 0);
}

void tst_uOptions::UnreadableFileIsAnErrorAndStays()
{
#ifdef Q_OS_UNIX
    QFETCH(int, Mode);
    // Permission bits do not hold back root, so the load and the save run in a child under an
    // unprivileged user.
    SKIP_UNLESS_UNPRIVILEGED_CHILD();
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("Options.ini"));
    const QByteArray Original =
        "[Clipboard]\r\nClearAfterSeconds=90\r\n\r\n[Generator]\r\nPasswordRules=minlength: 20\r\n";
    // The unprivileged user owns the folder and the file, and may write both.
    QVERIFY(PrepareUnprivilegedFile(Name, Original));
    QCOMPARE(chmod(QFile::encodeName(Name).constData(), mode_t(Mode)), 0);

    const TChildResult Load = RunChild({QStringLiteral("load"), Name}, EChildUser::Unprivileged);
    QCOMPARE(Load.ExitCode, 2);
    QVERIFY2(Load.Output.startsWith(
                 QStringLiteral("Cannot read the options file \"%1\": ").arg(QDir::toNativeSeparators(Name))),
             qPrintable(Load.Output));
    QCOMPARE(RunChild({QStringLiteral("save"), Name}, EChildUser::Unprivileged).ExitCode, 1);

    // Reading is allowed again only now, so that the bytes can be compared with the original.
    QCOMPARE(chmod(QFile::encodeName(Name).constData(), 0600), 0);
    QCOMPARE(ReadTestFile(Name), Original);
    QCOMPARE(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Options.ini")});
#else
    QSKIP("Runs as an unprivileged POSIX user");
#endif
}

int main(int argc, char** argv)
{
    // The test program starts itself as the child. This must come before the tests, or the child
    // would run the whole suite instead of its one task.
    if (const std::optional<QStringList> Arguments = ChildArguments(argc, argv))
        return ChildMain(*Arguments);
    QCoreApplication App(argc, argv);
    tst_uOptions Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "tst_uOptions.moc"
