// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/uBigCount.h"

#include "ScriptedRandom.h"

#include <QTest>

class tst_uBigCount : public QObject
{
    Q_OBJECT

private slots:
    void RaisesToPowers_data();
    void RaisesToPowers();
    void DrawsLazilyFromTheTop();
    void DrawsTheTopBitOfAWholeDigit();
};

void tst_uBigCount::RaisesToPowers_data()
{
    QTest::addColumn<uint>("Base");
    QTest::addColumn<int>("Exponent");
    QTest::newRow("zero to zero") << 0u << 0;
    QTest::newRow("zero") << 0u << 5;
    QTest::newRow("one") << 1u << 1000;
    QTest::newRow("two, a whole number of factors") << 2u << 310;
    QTest::newRow("ninety-four, a remainder") << 94u << 1001;
    QTest::newRow("the largest factor alone") << 65536u << 3;
    QTest::newRow("a base above any square") << 4000000000u << 7;
}

void tst_uBigCount::RaisesToPowers()
{
    QFETCH(uint, Base);
    QFETCH(int, Exponent);
    TBigCount Expected(1);
    for (int I = 0; I < Exponent; ++I)
        Expected *= Base;
    QCOMPARE(TBigCount::Power(Base, Exponent), Expected);
}

void tst_uBigCount::DrawsLazilyFromTheTop()
{
    // Digits are drawn as two 16-bit halves, most significant digit first; the top one keeps only
    // the bound's bits.
    const TBigCount Low32(0xFFFFFFFFu);
    const TBigCount Bound = TBigCount(std::uint64_t(1) << 33) + TBigCount(2);
    TScriptedRandom Script({0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 3, // 2^33 + 3: not below the bound, drawn again
                            0, 0, 0, 1,                         // 2^32 + ...: below the bound at the top
                            0xFF, 0xFF, 0xFF, 0xFE});           // ... + 2^32 - 2, read by the last comparison only
    TLazyRandomBelow Value;
    Value.Draw(Bound);
    QCOMPARE(Script.Used(), 12);
    QVERIFY(!Value.IsBelow(TBigCount(7)));
    QVERIFY(Value.IsBelow(Bound));
    QVERIFY(Value.IsBelow(TBigCount::Power(2, 64)));
    QCOMPARE(Script.Used(), 12);
    QVERIFY(!Value.IsBelow(TBigCount(std::uint64_t(1) << 32) + Low32 - TBigCount(1)));
    QVERIFY(Value.IsBelow(TBigCount(std::uint64_t(1) << 32) + Low32));
    QVERIFY(Script.UsedExactly());
}

void tst_uBigCount::DrawsTheTopBitOfAWholeDigit()
{
    // A bound of 32 bits (as a pool just below 2^32 gives) keeps the whole top digit: a draw with
    // its top bit set is as likely as any other, lazily and at once.
    const TBigCount Bound(0xFFFFFFFFu);
    const TBigCount Drawn(0xFFFFFFFEu);
    {
        TScriptedRandom Script({0xFF, 0xFF, 0xFF, 0xFE});
        TLazyRandomBelow Value;
        Value.Draw(Bound);
        QVERIFY(!Value.IsBelow(Drawn));
        QVERIFY(Value.IsBelow(Bound));
        QVERIFY(Script.UsedExactly());
    }
    {
        TScriptedRandom Script({0xFF, 0xFF, 0xFF, 0xFE});
        QCOMPARE(TBigCount::RandomBelow(Bound), Drawn);
        QVERIFY(Script.UsedExactly());
    }
}

QTEST_GUILESS_MAIN(tst_uBigCount)
#include "tst_uBigCount.moc"
