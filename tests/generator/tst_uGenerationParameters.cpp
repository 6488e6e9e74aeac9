// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/uGenerationParameters.h"

#include "base/uError.h"

#include <QTest>

// Checks how TGenerationParameters becomes a generator through CreateGenerator and how that
// generator behaves once it runs. One test drives GeneratePasswords and GeneratePasswordText with
// the same TGenerationControl, whose cancel flag and progress callback reach back into locals of
// the test. The other is driven by data rows and sets password rules against an exclusion list,
// expecting either a finished password or the message of an EVornakError.
class tst_uGenerationParameters : public QObject
{
    Q_OBJECT

private slots:
    void ReportsProgressAndStopsWhenCancelled();
    void ExclusionWithinPasswordRules_data();
    void ExclusionWithinPasswordRules();
};

void tst_uGenerationParameters::ReportsProgressAndStopsWhenCancelled()
{
    TGenerationParameters Parameters;
    Parameters.UseDigits = true;
    Parameters.PasswordLength = 8;
    const std::unique_ptr<TPwdGen> Generator = CreateGenerator(Parameters);
    std::atomic<bool> Cancel = false;
    QList<std::pair<std::int64_t, std::int64_t>> Reports;
    // Control keeps the address of Cancel and a lambda that captures Reports by reference, so both
    // must outlive it.
    TGenerationControl Control;
    Control.Cancel = &Cancel;
    Control.Progress = [&](std::int64_t Done, std::int64_t Total) { Reports.append({Done, Total}); };
    int Made = 0;
    // Cancelled from the sink after the third password: nothing more is made or reported.
    const bool Finished = GeneratePasswords(
        *Generator, 10, [&](const QString&) { Cancel = ++Made == 3; }, Control);
    QVERIFY(!Finished);
    QCOMPARE(Made, 3);
    // The third password is still reported, although its own sink call raised the flag.
    QCOMPARE(Reports, (QList<std::pair<std::int64_t, std::int64_t>>{{1, 10}, {2, 10}, {3, 10}}));

    // Control still points at this flag, so it must be lowered before the generator runs again.
    Cancel = false;
    Reports.clear();
    // Three line breaks for four passwords: the separator stands between them, not after the last.
    QCOMPARE(GeneratePasswordText(*Generator, 4, u"\n", Control).count(u'\n'), 3);
    QCOMPARE(Reports.last(), (std::pair<std::int64_t, std::int64_t>{4, 4}));
}

void tst_uGenerationParameters::ExclusionWithinPasswordRules_data()
{
    QTest::addColumn<QString>("Excluded");
    QTest::addColumn<QString>("Error");
    // Excluding 0 to 8 leaves 9 as the one digit that can meet the rule, hence the search for 9
    // below.
    QTest::newRow("part of the required digits") << "012345678"
                                                 << "";
    QTest::newRow("all of the required digits")
        << "0123456789"
        << "A character class that the password rules require has no character left to draw from.";
}

void tst_uGenerationParameters::ExclusionWithinPasswordRules()
{
    QFETCH(QString, Excluded);
    QFETCH(QString, Error);
    TGenerationParameters Parameters;
    Parameters.PasswordRules = QStringLiteral("required: lower; required: digit");
    Parameters.ExcludedCharacters = Excluded;
    Parameters.PasswordLength = 12;
    try {
        const std::unique_ptr<TPwdGen> Generator = CreateGenerator(Parameters);
        // Reached when CreateGenerator did not throw, which is right just for rows without an
        // expected message.
        QVERIFY2(Error.isEmpty(), "no error");
        const QString Password = GeneratePasswordText(*Generator, 1, u"");
        QCOMPARE(Password.size(), 12);
        QVERIFY2(Password.contains(u'9'), qPrintable(Password));
    } catch (const EVornakError& Failure) {
        QCOMPARE(Failure.Message(), Error);
    }
}

QTEST_GUILESS_MAIN(tst_uGenerationParameters)
#include "tst_uGenerationParameters.moc"
