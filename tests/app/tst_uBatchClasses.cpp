// SPDX-License-Identifier: GPL-3.0-or-later
// Through the built program: symbols and every chosen class at least once, their passwords, their
// exact strength and the combinations no password can meet.
#include "support/ProgramFolder.h"

namespace {
// Appended to the arguments of every run here. The first four switches choose the classes, the
// fifth demands each of them, and the last takes look-alike characters out of them, which the
// counts and refusals below depend on.
const QStringList FourClasses{"--lower", "--upper", "--digits", "--symbols", "--every-class", "--no-similar"};
} // namespace

class tst_uBatchClasses : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void EveryPasswordHoldsEveryClass();
    void StrengthIsCountedExactly();
    void RefusedWhenNoPasswordQualifies_data();
    void RefusedWhenNoPasswordQualifies();
};

void tst_uBatchClasses::EveryPasswordHoldsEveryClass()
{
    TProgramFolder Folder;
    QVERIFY(Folder.IsValid());
    // Length 4 is the shortest that four classes allow, so every password must hold exactly one
    // character of each. A generator that only picks from the joined set would fail this quickly
    // within 300 passwords.
    const TRunResult Run = Folder.Run(QStringList{"--stdout", "--count", "300", "--length", "4"} + FourClasses);
    QCOMPARE(Run.ExitCode, 0);
    const QStringList Passwords = QString::fromUtf8(Run.Out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(Passwords.size(), 300);
    for (const QString& Password : Passwords) {
        QCOMPARE(Password.size(), 4);
        // Tells whether at least one character of the current password passes the given test.
        const auto Holds = [&](auto Test) { return std::any_of(Password.begin(), Password.end(), Test); };
        QVERIFY2(Holds([](QChar Ch) { return Ch >= u'a' && Ch <= u'z'; }), qPrintable(Password));
        QVERIFY2(Holds([](QChar Ch) { return Ch >= u'A' && Ch <= u'Z'; }), qPrintable(Password));
        QVERIFY2(Holds([](QChar Ch) { return Ch >= u'0' && Ch <= u'9'; }), qPrintable(Password));
        // Both tests are needed: Unicode counts "!" as punctuation, but "+" and "$" as symbols.
        QVERIFY2(Holds([](QChar Ch) { return Ch.isPunct() || Ch.isSymbol(); }), qPrintable(Password));
        QVERIFY2(!Holds([](QChar Ch) { return QStringLiteral("1iIl0oO'`|").contains(Ch); }), qPrintable(Password));
    }
}

void tst_uBatchClasses::StrengthIsCountedExactly()
{
    // Four characters of the four kinds 23 lower, 24 upper, 8 digits twice over and 29 symbols:
    // 6147072 sequences of entries qualify, and the entropy of what they spell, each kind pattern
    // weighted by its doubled digits, is 21.5515 bits (worked out apart from the program).
    TProgramFolder Folder;
    // The kinds are what --no-similar leaves: 26 letters less i, l, o or less I, O, and ten digits
    // less 0 and 1. With each digit entered twice, 23 * 24 * 16 * 29 * 4! = 6147072 sequences, or
    // 22.5515 bits. Every password holds one digit and so arises from two sequences, which takes
    // off one bit: 21.5515.
    const TRunResult Run = Folder.Run(QStringList{"--strength", "--length", "4", "--double-digits"} + FourClasses);
    QCOMPARE(Run.ExitCode, 0);
    QVERIFY2(Run.Out.startsWith("21.55 bits"), Run.Out.constData());
}

void tst_uBatchClasses::RefusedWhenNoPasswordQualifies_data()
{
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<QString>("Message");
    QTest::newRow("shorter than the classes")
        << QStringList{"--length", "3"}
        << "A password with every chosen class at least once needs at least 4 characters, one for each class (the "
           "custom characters outside the chosen classes count as one more), but the length is 3.";
    // The length of 10 would be enough, but the template decides: its one group holds 3
    // characters, fewer than the 4 classes.
    QTest::newRow("a template whose groups hold too few")
        << QStringList{"--length", "10", "--format", "3-"}
        << "A password with every chosen class at least once needs at least 4 characters in the groups of the format "
           "template, one for each class (the custom characters outside the chosen classes count as one more), but "
           "the groups hold 3.";
    // --no-similar already takes 0 and 1, so excluding 2 to 9 leaves no digit, while the length is
    // ample.
    QTest::newRow("a class the exclusion empties")
        << QStringList{"--length", "10", "--exclude", "23456789"}
        << "No password can hold every chosen class at least once: the excluded characters take all characters of a "
           "chosen class.";
}

void tst_uBatchClasses::RefusedWhenNoPasswordQualifies()
{
    QFETCH(QStringList, Arguments);
    QFETCH(QString, Message);
    TProgramFolder Folder;
    // With --stdout any password made would show on standard output, so the empty output below
    // proves that the run stopped before printing one.
    const TRunResult Run = Folder.Run(QStringList{"--stdout"} + Arguments + FourClasses);
    QCOMPARE(Run.ExitCode, 1);
    QVERIFY(Run.Out.isEmpty());
    QVERIFY2(QString::fromUtf8(Run.Err).contains(Message), Run.Err.constData());
}

QTEST_GUILESS_MAIN(tst_uBatchClasses)
#include "tst_uBatchClasses.moc"
