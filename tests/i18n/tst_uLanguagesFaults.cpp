// SPDX-License-Identifier: GPL-3.0-or-later
// A Languages folder full of junk (support/JunkFiles.h), read by an unprivileged user: the
// start-up translation, the catalogue and the menu must get through it without a crash or a hang,
// keeping the files that are good.
#include "base/uResourceStrings.h"
#include "i18n/uLanguages.h"
#include "support/SelfAsChild.h"
#include "support/JunkFiles.h"
#include "ui/uImageList.h"
#include "ui/uLanguageMenu.h"

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

TResourceString sFaultsHello("tst_i18n.shello", "Hello");

namespace {
const QString FixtureLanguages = QStringLiteral(VORNAK_FIXTURES_DIR "/i18n/Languages");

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
    BuildLanguageMenu(Catalogue, &Menu, &Flags);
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
    SKIP_UNLESS_UNPRIVILEGED_CHILD();
    QTemporaryDir Dir;
    QVERIFY(chmod(QFile::encodeName(Dir.path()).constData(), 0755) == 0);
    const QString Folder = Dir.filePath(QStringLiteral("Languages"));
    QVERIFY(MakeJunkFolder(Folder, FixtureLanguages + QStringLiteral("/Main.de.po")));

    // A reader that opens the named pipe waits for a writer forever: the child would be killed.
    const TChildResult Child = RunChild({Folder}, EChildUser::Unprivileged);
    QVERIFY2(Child.ExitCode == 0, qPrintable(Child.Errors));
    const QStringList Out = Child.Output.split(u' ');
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
