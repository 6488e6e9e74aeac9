// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the program saves is on the disk before it takes its name, and its folder is synced
// after: the fsync and rename calls in the order the preloaded sync shim logs them (ctest runs
// this test with the shim in LD_PRELOAD).
#include "base/uTextFile.h"
#include "storage/uOptions.h"
#include "storage/uGenerationKeys.h"
#include "storage/uProfiles.h"
#include "storage/uSettings.h"
#include "support/SyncLog.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class tst_uSaveOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void SyncedBeforeRename_data();
    void SyncedBeforeRename();
};

namespace {
// Saves the file of that kind with content that differs from Round to Round.
bool Save(const QString& Kind, const QString& FileName, int Round)
{
    TSettings Settings;
    Settings.Reset();
    Settings.PasswordLength = 10 + Round;
    if (Kind == QLatin1String("Settings.ini"))
        return Settings.SaveToFile(FileName);
    if (Kind == QLatin1String("Options.ini")) {
        TOptions Preferences;
        Preferences.Reset();
        Preferences.ClearClipboardAfterSeconds = 10 + Round;
        return Preferences.SaveToFile(FileName);
    }
    if (Kind == QLatin1String("Profiles.ini")) {
        TProfiles Profiles;
        Profiles.Store(QStringLiteral("Bank"), TSavedGeneration{Settings, {}});
        Profiles.SaveToFile(FileName);
        return true;
    }
    return SaveLinesToFile({QStringLiteral("password %1").arg(Round)}, FileName);
}
} // namespace

void tst_uSaveOrder::SyncedBeforeRename_data()
{
    QTest::addColumn<QString>("Kind");
    QTest::newRow("Settings.ini") << "Settings.ini";
    QTest::newRow("Options.ini") << "Options.ini";
    QTest::newRow("Profiles.ini") << "Profiles.ini";
    QTest::newRow("saved password list") << "Passwords.txt";
}

void tst_uSaveOrder::SyncedBeforeRename()
{
    QFETCH(QString, Kind);
    QTemporaryDir Dir;
    const QString Log = Dir.filePath(QStringLiteral("sync.log"));
    const QString Target = QFileInfo(Dir.path()).canonicalFilePath() + u'/' + Kind;
    qputenv("VORNAK_SYNC_LOG", QFile::encodeName(Log));
    // Made new, then replaced.
    for (int Round = 0; Round < 2; ++Round) {
        QFile::remove(Log);
        QVERIFY(Save(Kind, Target, Round));
        const QList<TSyncCall> Calls = ReadSyncLog(Log);
        QVERIFY2(!Calls.isEmpty(), "No call was logged: the test runs with the sync shim in LD_PRELOAD (see ctest)");
        const QString Fault = SyncOrderFault(Calls, Target);
        QVERIFY2(Fault.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(Round).arg(Fault)));
    }
    qunsetenv("VORNAK_SYNC_LOG");
}

QTEST_GUILESS_MAIN(tst_uSaveOrder)
#include "tst_uSaveOrder.moc"
