// SPDX-License-Identifier: GPL-3.0-or-later
// A Languages folder full of junk, read by an unprivileged user: random bytes, empty and huge files,
// files without a header or a code, an unreadable file, folders, named pipes, a link to /dev/zero and
// broken links where .po files or flags should be. The start-up translation, the catalogue and the
// menu must get through it without a crash or a hang, keeping the files that are good.
#include "base/uResourceStrings.h"
#include "i18n/uImageList.h"
#include "i18n/uLanguages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <sys/stat.h>
#include <unistd.h>

TResourceString sFaultsHello("tst_i18n.shello", "Hello");

namespace {
const QString FixtureLanguages = QStringLiteral(VORNAK_FIXTURES_DIR "/i18n/Languages");

bool Write(const QString& FileName, const QByteArray& Bytes)
{
    QFile File(FileName);
    return File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size();
}

QByteArray RandomBytes(int Size)
{
    QByteArray Bytes(Size, Qt::Uninitialized);
    for (char& Byte : Bytes)
        Byte = char(QRandomGenerator::global()->bounded(256));
    return Bytes;
}

QByteArray Header(const QString& Name, const QString& Country = QStringLiteral("XX"))
{
    return QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"X-Language-Name: %1\\n\"\n\"X-Country: %2\\n\"\n\n")
        .arg(Name, Country)
        .toUtf8();
}

// Builds the junk folder; every entry that can be listed is also readable by others.
bool MakeJunkFolder(const QString& Folder)
{
    QDir Dir(Folder);
    const QString Lcl = Folder + QStringLiteral("/LCLStrConsts");
    const QString Flags = Folder + QStringLiteral("/Flags");
    bool Ok =
        Dir.mkpath(Lcl) && Dir.mkpath(Flags) && Dir.mkpath(QStringLiteral("Folder.de.po")) &&
        QFile::copy(FixtureLanguages + QStringLiteral("/Main.de.po"), Folder + QStringLiteral("/Main.de.po")) &&
        Write(Folder + QStringLiteral("/Random.fr.po"), RandomBytes(64 * 1024)) &&
        Write(Folder + QStringLiteral("/Empty.it.po"), QByteArray()) &&
        Write(Folder + QStringLiteral("/NoHeader.es.po"), "msgid \"x\"\nmsgstr \"y\"\n") &&
        Write(Folder + QStringLiteral("/Huge.pt.po"), Header(QStringLiteral("Huge")) + QByteArray(20 << 20, 'x')) &&
        Write(Folder + QStringLiteral("/Locked.nl.po"), Header(QStringLiteral("Locked"))) &&
        Write(Folder + QStringLiteral("/de.po"), Header(QStringLiteral("No code"))) &&
        Write(Folder + QStringLiteral("/x..po"), Header(QStringLiteral("Empty code"))) &&
        Write(Folder + QStringLiteral("/Binary.ru.po"),
              Header(QStringLiteral("Binary"), QStringLiteral("RU")) + RandomBytes(4096)) &&
        Write(Flags + QStringLiteral("/de.png"), RandomBytes(2048)) && Dir.mkpath(QStringLiteral("Flags/xx.png")) &&
        Write(Lcl + QStringLiteral("/lclstrconsts.fr.po"), RandomBytes(4096));
    Ok = Ok && chmod(QFile::encodeName(Folder + QStringLiteral("/Locked.nl.po")).constData(), 0) == 0;
    Ok = Ok && mkfifo(QFile::encodeName(Folder + QStringLiteral("/Pipe.de.po")).constData(), 0666) == 0;
    Ok = Ok && mkfifo(QFile::encodeName(Lcl + QStringLiteral("/lclstrconsts.de.po")).constData(), 0666) == 0;
    Ok = Ok && mkfifo(QFile::encodeName(Flags + QStringLiteral("/ru.png")).constData(), 0666) == 0;
    Ok = Ok && symlink("Nowhere.po", QFile::encodeName(Folder + QStringLiteral("/Dangling.sv.po")).constData()) == 0;
    Ok = Ok && symlink("/dev/zero", QFile::encodeName(Folder + QStringLiteral("/Zero.fi.po")).constData()) == 0;
    Ok = Ok && symlink("Loop.da.po", QFile::encodeName(Folder + QStringLiteral("/Loop.da.po")).constData()) == 0;
    return Ok;
}

// The case itself, run by the unprivileged child: the start-up translation to German, then the
// catalogue and the menu. Prints the translated text and the codes of the catalogue.
int ChildMain(int argc, char** argv)
{
    QApplication App(argc, argv);
    const QString Folder = QString::fromLocal8Bit(argv[2]);
    TLanguages Catalogue;
    Catalogue.Initialize(Folder, QStringLiteral("de"), QString());
    Catalogue.ScanLanguages(Folder, Folder + QStringLiteral("/Flags"));
    QMenu Menu;
    TImageList Flags(16, 11);
    Catalogue.BuildLanguageMenu(&Menu, &Flags);
    QStringList Codes;
    for (const TLanguageInfo& Info : Catalogue.LanguageList())
        Codes.append(Info.Code);
    Codes.sort();
    QTextStream(stdout) << sFaultsHello.Text() << ' ' << Codes.join(u',') << ' ' << Menu.actions().size();
    return 0;
}
} // namespace

class tst_uLanguagesFaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void JunkLanguagesFolder();
};

void tst_uLanguagesFaults::JunkLanguagesFolder()
{
    const bool Root = geteuid() == 0;
    if (Root && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("Running as root and setpriv is not installed: cannot run the case as an unprivileged user");
    QTemporaryDir Dir;
    QVERIFY(chmod(QFile::encodeName(Dir.path()).constData(), 0755) == 0);
    const QString Folder = Dir.filePath(QStringLiteral("Languages"));
    QVERIFY(MakeJunkFolder(Folder));

    QProcess Child;
    const QStringList Arguments{QStringLiteral("--child"), Folder};
    if (Root)
        Child.start(QStringLiteral("setpriv"),
                    QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath()} +
                        Arguments);
    else
        Child.start(QCoreApplication::applicationFilePath(), Arguments);
    // A reader that opens the named pipe waits for a writer forever.
    const bool Finished = Child.waitForFinished(60000);
    if (!Finished) {
        Child.kill();
        Child.waitForFinished();
    }
    QVERIFY2(Finished, "the child hangs");
    QCOMPARE(Child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Child.exitCode(), 0);
    const QStringList Out = QString::fromUtf8(Child.readAllStandardOutput()).split(u' ');
    QCOMPARE(Out.value(0), QStringLiteral("Hallo"));
    // The good files and the ones that merely have junk after their header; nothing unreadable.
    QCOMPARE(Out.value(1), QStringLiteral("de,pt,ru"));
    // Original English, automatic, a separator and the three languages.
    QCOMPARE(Out.value(2), QStringLiteral("6"));
}

int main(int argc, char** argv)
{
    if (argc > 2 && qstrcmp(argv[1], "--child") == 0)
        return ChildMain(argc, argv);
    QCoreApplication App(argc, argv);
    tst_uLanguagesFaults Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "tst_uLanguagesFaults.moc"
