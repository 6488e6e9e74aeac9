// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/uEveryClass.h"

#include "support/ChiSquare.h"

#include <QHash>
#include <QTest>
#include <cmath>

namespace {

// What a plain draw restricted to the qualifying passwords gives, by trying every sequence of
// entries: how many entry sequences spell each qualifying password.
struct TBruteForce
{
    // Keyed by the password as spelt. A character listed twice in a kind gives the same password
    // in more ways: for "aab" and "11" at length 3, "aa1" has 2 * 2 * 2 = 8 ways and "bb1" has 1 *
    // 1 * 2 = 2.
    QHash<QString, qint64> Ways;
    // The sum of all Ways, so it counts sequences of entries and not distinct passwords.
    qint64 Count = 0;

    // Runs through all sequences, the number of entries to the power of Length, so kinds and
    // length have to stay small. A positive Length needs at least one character among the kinds.
    TBruteForce(const QStringList& Kinds, int Length)
    {
        QList<uint> Entries;
        QList<int> KindOf;
        for (int Kind = 0; Kind < Kinds.size(); ++Kind) {
            // Code points are used so that a character outside the BMP is one entry, not two
            // halves. Repeated characters stay separate entries.
            for (const uint CodePoint : Kinds[Kind].toUcs4()) {
                Entries.append(CodePoint);
                KindOf.append(Kind);
            }
        }
        QList<int> Digits(Length, 0);
        for (;;) {
            QList<uint> Password;
            QList<bool> Seen(Kinds.size(), false);
            for (const int Digit : Digits) {
                Password.append(Entries[Digit]);
                Seen[KindOf[Digit]] = true;
            }
            // A sequence qualifies when no kind is left unseen. For "ab" and "1" at length 2, 4 of
            // the 9 sequences do: a1, b1, 1a and 1b.
            if (!Seen.contains(false)) {
                ++Ways[QString::fromUcs4(reinterpret_cast<const char32_t*>(Password.constData()), Password.size())];
                ++Count;
            }
            int At = Length - 1;
            // Counts up like an odometer: the last digit is raised, and one that reaches the
            // number of entries goes back to 0 and raises the digit before it. When the first
            // digit wraps too, At becomes -1 and the walk is over.
            while (At >= 0 && ++Digits[At] == Entries.size())
                Digits[At--] = 0;
            if (At < 0)
                return;
        }
    }

    double Entropy() const
    {
        // Sums p * log2(1 / p) with p = Each / Count. Four passwords of one way each give 4 * 1/4
        // * 2 = 2 bits; unequal ways give less than the log of the number of passwords.
        double Bits = 0.0;
        for (const qint64 Each : Ways)
            Bits += double(Each) / double(Count) * std::log2(double(Count) / double(Each));
        return Bits;
    }
};

} // namespace

// Checks TEveryClassDraw against TBruteForce on small kinds: the count exactly, the bits within
// rounding, and the draws by a chi-square test over the qualifying passwords. Inputs that nothing
// can satisfy, and kinds too large for the brute force, have tests of their own.
class tst_uEveryClass : public QObject
{
    Q_OBJECT

private slots:
    void CountsAndBits_data();
    void CountsAndBits();
    void DrawsUniformly_data();
    void DrawsUniformly();
    void NothingQualifies_data();
    void NothingQualifies();
    void LongPasswordsWithRareKinds();
};

void tst_uEveryClass::CountsAndBits_data()
{
    QTest::addColumn<QStringList>("Kinds");
    QTest::addColumn<int>("Length");
    QTest::newRow("one kind") << QStringList{"ab"} << 3;
    QTest::newRow("two kinds, as long as there are kinds") << QStringList{"ab", "1"} << 2;
    QTest::newRow("repeated characters") << QStringList{"aab", "11"} << 3;
    QTest::newRow("four kinds, doubled digits") << QStringList{"ab", "A", "1212", "x"} << 5;
    QTest::newRow("a character outside the BMP") << QStringList{"ab", QString::fromUcs4(U"\U0001D11Ex")} << 3;
    QTest::newRow("a character repeated in a large kind") << QStringList{"abcdefghij", "A", "1", "xx"} << 5;
}

void tst_uEveryClass::CountsAndBits()
{
    QFETCH(QStringList, Kinds);
    QFETCH(int, Length);
    const TBruteForce Expected(Kinds, Length);
    const TEveryClassDraw Draw(Kinds, Length);
    QVERIFY(Draw.Possible());
    QCOMPARE(Draw.Count(), TBigCount(std::uint64_t(Expected.Count)));
    // The two figures may be summed in different ways, so they are compared with a small
    // tolerance, and 17 digits are printed to show a tiny difference.
    QVERIFY2(
        std::abs(Draw.Bits() - Expected.Entropy()) < 1e-9,
        qPrintable(
            QStringLiteral("%1 bits, expected %2").arg(Draw.Bits(), 0, 'g', 17).arg(Expected.Entropy(), 0, 'g', 17)));
}

void tst_uEveryClass::DrawsUniformly_data()
{
    QTest::addColumn<QStringList>("Kinds");
    QTest::addColumn<int>("Length");
    // The number of kinds PlantedKinds has to report. It is checked before drawing, so that a row
    // keeps testing the case its name gives.
    QTest::addColumn<int>("Planted");
    QTest::newRow("none planted, repeated characters") << QStringList{"aab", "cd"} << 5 << 0;
    QTest::newRow("the rarer planted") << QStringList{"ab", "1"} << 4 << 1;
    QTest::newRow("all planted, repeated characters") << QStringList{"aab", "11"} << 3 << 2;
    QTest::newRow("all planted, outside the BMP") << QStringList{"ab", QString::fromUcs4(U"\U0001D11Ex")} << 3 << 2;
    QTest::newRow("all planted, every kind once") << QStringList{"ab", "A", "1212", "x"} << 4 << 4;
    QTest::newRow("three of four planted, repeated characters") << QStringList{"abcdefghij", "A", "1", "xx"} << 5 << 3;
}

void tst_uEveryClass::DrawsUniformly()
{
    QFETCH(QStringList, Kinds);
    QFETCH(int, Length);
    QFETCH(int, Planted);
    const TBruteForce Expected(Kinds, Length);
    const TEveryClassDraw Draw(Kinds, Length);
    QCOMPARE(Draw.PlantedKinds(), Planted);
    // At least 50 expected of the rarest password.
    const qint64 Rarest = *std::min_element(Expected.Ways.begin(), Expected.Ways.end());
    // For "aab" and "11" at length 3 Count is 90 and Rarest is 2, which makes 50 * 90 / 2 = 2250
    // draws.
    const qint64 Draws = 50 * Expected.Count / Rarest;
    QHash<QString, qint64> Seen;
    for (qint64 I = 0; I < Draws; ++I) {
        const QString Password = Draw.Draw();
        QVERIFY2(Expected.Ways.contains(Password), qPrintable(Password));
        ++Seen[Password];
    }
    QList<qint64> Observed;
    QList<double> Wanted;
    // Runs over the expected passwords, so one that was not drawn still enters the test, with 0
    // observed.
    for (auto It = Expected.Ways.cbegin(); It != Expected.Ways.cend(); ++It) {
        Observed.append(Seen.value(It.key()));
        Wanted.append(double(Draws) * double(It.value()) / double(Expected.Count));
    }
    VerifyChiSquare(Observed, Wanted);
}

void tst_uEveryClass::NothingQualifies_data()
{
    QTest::addColumn<QStringList>("Kinds");
    QTest::addColumn<int>("Length");
    QTest::newRow("more kinds than characters") << QStringList{"ab", "1", "x"} << 2;
    QTest::newRow("an empty kind") << QStringList{"ab", ""} << 4;
    QTest::newRow("no length") << QStringList{"ab"} << 0;
    QTest::newRow("no kind") << QStringList{} << 4;
}

void tst_uEveryClass::NothingQualifies()
{
    QFETCH(QStringList, Kinds);
    QFETCH(int, Length);
    // A draw that is not possible can still be constructed and asked: the test expects a zero
    // count, an empty password and 0 bits.
    const TEveryClassDraw Draw(Kinds, Length);
    QVERIFY(!Draw.Possible());
    QVERIFY(Draw.Count().IsZero());
    QCOMPARE(Draw.Draw(), QString());
    QCOMPARE(Draw.Bits(), 0.0);
}

void tst_uEveryClass::LongPasswordsWithRareKinds()
{
    // One character of each small kind among twenty thousand: a plain draw of ten nearly never
    // holds all three, nor one of a thousand often.
    QString Large;
    // The range ends below the surrogates, so each code point fits one QChar and the size of a
    // password is its number of characters.
    for (char32_t CodePoint = 0x4E00; CodePoint < 0x4E00 + 20000; ++CodePoint)
        Large.append(QChar(char16_t(CodePoint)));
    const QStringList Kinds{Large, "1", "#", "A"};
    for (const int Length : {4, 10, 1000}) {
        const TEveryClassDraw Draw(Kinds, Length);
        // At length 4 there is one place for each of the four kinds, so the large kind is planted
        // as well; longer passwords plant the three small ones.
        QCOMPARE(Draw.PlantedKinds(), Length == 4 ? 4 : 3);
        for (int I = 0; I < 20; ++I) {
            const QString Password = Draw.Draw();
            QCOMPARE(Password.size(), Length);
            for (const QChar Needed : {u'1', u'#', u'A'})
                QVERIFY2(Password.contains(Needed), qPrintable(QString(Needed)));
        }
    }
}

QTEST_APPLESS_MAIN(tst_uEveryClass)
#include "tst_uEveryClass.moc"
