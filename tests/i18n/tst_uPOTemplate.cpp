// SPDX-License-Identifier: GPL-3.0-or-later
// The translation template: its entries read back unchanged by our catalogue, its duplicates and
// placeholders as gettext needs them, and the committed Vornak.pot as the program makes it today.
#include "base/uTextFile.h"
#include "i18n/uPOFile.h"
#include "i18n/uPOTemplate.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Searches the entries in file order and returns the first that lists Key, compared with case, or
// nullptr if there is none. The result points into Catalogue and must not be used after that is
// reloaded or destroyed.
const TPOEntry* EntryWithKey(const TPOFile& Catalogue, const QString& Key)
{
    for (const TPOEntry& Entry : Catalogue.Entries())
        if (Entry.Keys.contains(Key))
            return &Entry;
    return nullptr;
}
} // namespace

class tst_uPOTemplate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void EntriesReadBackUnchanged_data();
    void EntriesReadBackUnchanged();
    void SharedTextsGetTheirKeyAsContext();
    void GettextAcceptsTheTemplate();
    void CommittedTemplateIsCurrent();
};

void tst_uPOTemplate::EntriesReadBackUnchanged_data()
{
    QTest::addColumn<QString>("MsgId");
    // Tells whether the template must mark the entry c-format, the flag that makes msgfmt compare
    // placeholders.
    QTest::addColumn<bool>("CFormat");

    QTest::newRow("plain") << "No word list selected." << false;
    QTest::newRow("quotes and backslash") << "Unable to open \"C:\\Words\": %s" << true;
    // The text ends with a line break, which must survive as well as the ones inside it.
    QTest::newRow("CR LF inside and at the end") << "First.\r\n\r\nSecond.\r\n" << false;
    QTest::newRow("lone LF, tab") << "a\nb\tc" << false;
    QTest::newRow("blank at the start") << " abcdef..." << false;
    QTest::newRow("non-ASCII") << "Strength: ≈ %s bits (%s)" << true;
    // The text contains %s, yet the bare percent sign before it keeps the entry from being
    // flagged.
    QTest::newRow("percent that is no placeholder") << "100% %s" << false;
    // A %d alone does not bring the flag either, while the rows with nothing but %s placeholders
    // get it.
    QTest::newRow("other directive") << "%d words" << false;
}

void tst_uPOTemplate::EntriesReadBackUnchanged()
{
    QFETCH(QString, MsgId);
    QFETCH(bool, CFormat);
    TPOFile Catalogue;
    // The tested text comes second, after an entry with a different text, so it is unique and an
    // error in ending the first entry would show here.
    Catalogue.LoadFromText(FormatPOTemplate(
        {{QStringLiteral("unit.sfirst"), QStringLiteral("Other")}, {QStringLiteral("unit.stext"), MsgId}}));
    const TPOEntry* Entry = EntryWithKey(Catalogue, QStringLiteral("unit.stext"));
    QVERIFY(Entry);
    QCOMPARE(Entry->MsgId, MsgId);
    // Only texts used by several keys get a context, and this one is used once.
    QVERIFY(Entry->Context.isEmpty());
    QCOMPARE(Entry->Flags.contains(QLatin1String("c-format")), CFormat);
    // An untranslated template gives the English text, so a copy of it is a working catalogue.
    QCOMPARE(Catalogue.Translate(QStringLiteral("UNIT.STEXT"), QString()), MsgId);
}

// gettext identifies an entry by context and msgid together. "Settings" is used by two keys, so
// both entries, not only the second, carry their key as context; "Close" occurs once and gets
// none.
void tst_uPOTemplate::SharedTextsGetTheirKeyAsContext()
{
    TPOFile Catalogue;
    Catalogue.LoadFromText(FormatPOTemplate({{QStringLiteral("tformmain.actionsettings.caption"), "Settings"},
                                             {QStringLiteral("tformmain.actionclose.caption"), "Close"},
                                             {QStringLiteral("tformsettings.caption"), "Settings"}}));
    QCOMPARE(EntryWithKey(Catalogue, "tformmain.actionsettings.caption")->Context,
             QStringLiteral("tformmain.actionsettings.caption"));
    QCOMPARE(EntryWithKey(Catalogue, "tformsettings.caption")->Context, QStringLiteral("tformsettings.caption"));
    QVERIFY(EntryWithKey(Catalogue, "tformmain.actionclose.caption")->Context.isEmpty());
}

void tst_uPOTemplate::GettextAcceptsTheTemplate()
{
    // Shared texts without a context would be duplicates to msgfmt; a dropped placeholder an error.
#ifdef Q_OS_WIN
    QSKIP("gettext's msgfmt is a tool of the build machine: the Linux pass checks the same files");
#endif
    const QString Msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
    // The test fails without the tool rather than passing with nothing checked.
    QVERIFY2(!Msgfmt.isEmpty(), "msgfmt (Debian package gettext) is needed; test.sh installs it");
    QTemporaryDir Dir;
    const QString FileName = Dir.filePath(QStringLiteral("t.po"));
    // Two keys share "Settings" to try the context rule, and the third text has a placeholder for
    // the flag.
    QString Text = FormatPOTemplate({{QStringLiteral("a.scaption"), "Settings"},
                                     {QStringLiteral("b.scaption"), "Settings"},
                                     {QStringLiteral("a.smissing"), "Not found: %s"}});
    QVERIFY(WriteFileBytes(FileName, Text.toUtf8()));
    // Checks whatever the file holds at the time of the call, so the same lambda serves before and
    // after the text is changed.
    const auto Check = [&Msgfmt, &FileName] {
        QProcess Process;
        Process.start(Msgfmt,
                      {QStringLiteral("--check-format"), QStringLiteral("-o"), QStringLiteral("/dev/null"), FileName});
        // A tool that does not start, hangs or crashes counts as a rejection, like an exit code
        // other than 0.
        return Process.waitForFinished() && Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0;
    };
    QVERIFY(Check());
    // The flag makes gettext catch a translation that lost its placeholder.
    Text.replace(QStringLiteral("msgid \"Not found: %s\"\nmsgstr \"\""),
                 QStringLiteral("msgid \"Not found: %s\"\nmsgstr \"Nicht gefunden\""));
    QVERIFY(WriteFileBytes(FileName, Text.toUtf8()));
    // If the replacement above no longer matched the template's layout, the text would stay valid
    // and this line would fail, so the test cannot pass by accident.
    QVERIFY(!Check());
}

// Runs the template tool into a temporary folder and compares its output with the committed file,
// which the test itself never changes.
void tst_uPOTemplate::CommittedTemplateIsCurrent()
{
    QTemporaryDir Dir;
    const QString Generated = Dir.filePath(QStringLiteral("Vornak.pot"));
    QProcess Tool;
    Tool.start(QStringLiteral(VORNAK_POT_TOOL), {Generated});
    // Twice the 30 seconds that QProcess waits by default.
    QVERIFY(Tool.waitForFinished(60000));
    QVERIFY2(Tool.exitStatus() == QProcess::NormalExit && Tool.exitCode() == 0,
             Tool.readAllStandardError().constData());
    QByteArray Expected;
    QVERIFY(ReadFileBytes(Generated, Expected));
    QByteArray Committed;
    QVERIFY(ReadFileBytes(QStringLiteral(VORNAK_SOURCE_DIR "/data/Languages/Vornak.pot"), Committed));
    // The comparison is byte for byte, so a different order of entries or other line ends also
    // count as stale.
    QVERIFY2(Committed == Expected, "data/Languages/Vornak.pot is stale: run cmake --build build --target "
                                    "vornak_update_pot, then bring the translations up to date");
}

// The template tool runs as a process of its own, so this one needs no GUI application.
QTEST_GUILESS_MAIN(tst_uPOTemplate)
#include "tst_uPOTemplate.moc"
