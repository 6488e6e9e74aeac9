// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/uRandom.h"

#include "ScriptedRandom.h"

#include <QTest>
#include <algorithm>
#include <functional>
#include <limits>

namespace {
// Checks how random numbers are drawn from a byte source, mostly by putting a scripted source in
// place of the system's and comparing each result with the one its bytes dictate. A scripted
// source is in force as long as its object lives, so the scopes in the tests decide which bytes a
// draw sees. Tests on scripts also check how many bytes were taken, since a wrong rejection rule
// may still give a right value. Two tests run on the system source, one to look into the pool of
// bytes behind the draws and one to measure uniformity.
constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();

// Converts each char to its unsigned value, so "\xff" becomes 255. A text with a zero byte needs
// an explicit length in the QByteArray, which otherwise ends at the first zero.
QList<std::uint8_t> Bytes(const QByteArray& Text)
{
    return QList<std::uint8_t>(Text.begin(), Text.end());
}

// Bytes that look random but are the same on every run.
QList<std::uint8_t> NoiseBytes(qsizetype Count)
{
    QList<std::uint8_t> Result;
    std::uint32_t State = 12345;
    for (qsizetype I = 0; I < Count; ++I) {
        // Unsigned arithmetic wraps modulo 2^32, which keeps the sequence the same on every
        // platform. The first step turns 12345 into 87628868, whose top byte is 5.
        State = State * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a generator are poor: with an odd factor
        // and an odd increment the lowest bit merely alternates.
        Result.append(std::uint8_t(State >> 24));
    }
    return Result;
}
} // namespace

// QTest keeps column values by their meta type, so a callable can be a column only once its type
// is declared, and the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::function<void()>)

class tst_uRandom : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void RandomBetween_data();
    void RandomBetween();
    void RandomBoolean_data();
    void RandomBoolean();
    void RandomIndicesMatchesRandomBetween_data();
    void RandomIndicesMatchesRandomBetween();
    void SeamInstallsAndRestores();
    void UsedPoolBytesAreWiped_data();
    void UsedPoolBytesAreWiped();
    void SystemSourceIsUniform();
};

// The rows fix one rule: take the fewest bytes that can number the range, reject values from the
// largest multiple of its size upwards, and add the remainder to the lower bound. For 0 to 99 the
// limit is 200, so 0xc7 (199) gives 99 while 0xc8 is dropped for the next byte.
void tst_uRandom::RandomBetween_data()
{
    QTest::addColumn<int>("A");
    QTest::addColumn<int>("B");
    QTest::addColumn<QByteArray>("Script");
    QTest::addColumn<int>("Expected");
    QTest::newRow("first value") << 1 << 26 << QByteArray("\x00", 1) << 1;
    QTest::newRow("last accepted byte") << 0 << 99 << QByteArray("\xc7") << 99;
    QTest::newRow("byte at the limit is rejected") << 0 << 99 << QByteArray("\xc8\x05") << 5;
    QTest::newRow("top byte is rejected") << 0 << 99 << QByteArray("\xff\x2a") << 42;
    QTest::newRow("bounds in either order") << 10 << 1 << QByteArray("\x03") << 4;
    QTest::newRow("negative bounds") << -5 << 5 << QByteArray("\x0c") << -4;
    QTest::newRow("one value reads nothing") << 7 << 7 << QByteArray() << 7;
    QTest::newRow("256 values, no rejection") << 0 << 255 << QByteArray("\xff") << 255;
    // 257 * 255 is 65535, so 0xffff is the single two-byte value rejected; 0x0102 is 258 and
    // leaves 1.
    QTest::newRow("257 values take two bytes") << 0 << 256 << QByteArray("\xff\xff\x01\x02") << 1;
    QTest::newRow("two bytes, most significant first") << 0 << 7775 << QByteArray("\x01\x02") << 258;
    QTest::newRow("two bytes at the limit") << 0 << 7775 << QByteArray("\xf3\x00\x00\x07", 4) << 7;
    QTest::newRow("three bytes") << 0 << 65536 << QByteArray("\x00\x01\x00", 3) << 256;
    QTest::newRow("full range, lowest") << Min32 << Max32 << QByteArray(4, '\0') << Min32;
    QTest::newRow("full range, highest") << Max32 << Min32 << QByteArray("\xff\xff\xff\xff") << Max32;
    QTest::newRow("full range, middle") << Min32 << Max32 << QByteArray("\x80\x00\x00\x00", 4) << 0;
    QTest::newRow("2^31 + 1 values, top accepted") << Min32 << 0 << QByteArray("\x80\x00\x00\x00", 4) << 0;
    QTest::newRow("2^31 + 1 values, rejection")
        << Min32 << 0 << QByteArray("\x80\x00\x00\x01\x00\x00\x00\x05", 8) << Min32 + 5;
    QTest::newRow("highest pair") << Max32 - 1 << Max32 << QByteArray("\x01") << Max32;
}

void tst_uRandom::RandomBetween()
{
    QFETCH(int, A);
    QFETCH(int, B);
    QFETCH(QByteArray, Script);
    QFETCH(int, Expected);
    TScriptedRandom Random(Bytes(Script));
    // The leading :: is needed, as the test method of the same name hides the global function.
    QCOMPARE(::RandomBetween(A, B), Expected);
    QVERIFY(Random.UsedExactly());
}

// Even bytes give true and odd ones false. 256 is a multiple of two, so even 254 and 255 are
// accepted.
void tst_uRandom::RandomBoolean_data()
{
    QTest::addColumn<QByteArray>("Script");
    QTest::addColumn<bool>("Expected");
    QTest::newRow("0") << QByteArray("\x00", 1) << true;
    QTest::newRow("1") << QByteArray("\x01") << false;
    QTest::newRow("254") << QByteArray("\xfe") << true;
    QTest::newRow("255") << QByteArray("\xff") << false;
}

void tst_uRandom::RandomBoolean()
{
    QFETCH(QByteArray, Script);
    QFETCH(bool, Expected);
    TScriptedRandom Random(Bytes(Script));
    QCOMPARE(::RandomBoolean(), Expected);
    QVERIFY(Random.UsedExactly());
}

void tst_uRandom::RandomIndicesMatchesRandomBetween_data()
{
    QTest::addColumn<uint>("Count");
    // The counts lie around the places where the byte width changes, such as 256 and 257, and
    // include 129 and 0x80000001, for which nearly half of all values are rejected.
    for (uint Count : {1u, 2u, 26u, 63u, 100u, 129u, 256u, 257u, 7776u, 70000u, 0x80000001u, 0xffffffffu})
        QTest::addRow("%u", Count) << Count;
}

void tst_uRandom::RandomIndicesMatchesRandomBetween()
{
    QFETCH(uint, Count);
    // The worst count takes four bytes and about two tries per draw, some 4000 bytes for 500
    // draws, so the script has ample reserve.
    const QList<std::uint8_t> Script = NoiseBytes(8000);
    QList<std::uint32_t> Expected;
    qsizetype ExpectedUsed;
    {
        TScriptedRandom Random(Script);
        // A range starting at Min32 holds every count; its draw is the value minus the low bound.
        const std::int32_t High = std::int32_t(std::int64_t(Min32) + Count - 1);
        for (int I = 0; I < 500; ++I)
            Expected.append(std::uint32_t(std::int64_t(::RandomBetween(Min32, High)) - Min32));
        ExpectedUsed = Random.Used();
        QVERIFY(!Random.Overrun());
    }
    TScriptedRandom Random(Script);
    // The filler lies outside every range but the largest, so an entry left unwritten shows up as
    // a difference.
    QList<std::uint32_t> Values(500, 0xdeadbeef);
    RandomIndices(Count, Values);
    QCOMPARE(Values, Expected);
    // Equal values are not enough: the bulk draw must also reject the same candidates and stop at
    // the same byte.
    QCOMPARE(Random.Used(), ExpectedUsed);
}

void tst_uRandom::SeamInstallsAndRestores()
{
    // A draw first fills the pool from the system; installing a source must discard what is left.
    ::RandomBetween(0, 255);
    {
        TScriptedRandom Outer(Bytes("\x05\x06"));
        QCOMPARE(::RandomBetween(0, 255), 5);
        {
            TScriptedRandom Inner(Bytes("\x09"));
            QCOMPARE(::RandomBetween(0, 255), 9);
        }
        // The outer source goes on with its second byte, so the nested one neither used up nor
        // reset its script.
        QCOMPARE(::RandomBetween(0, 255), 6);
        QVERIFY(Outer.UsedExactly());
    }
    // Back on the system source: 64 scripted zeros in a row would mean the seam leaked.
    {
        TScriptedRandom Zeros(QList<std::uint8_t>(64, 0));
    }
    // The chance that 64 honest bytes are all zero is 2^-512.
    int NonZero = 0;
    for (int I = 0; I < 64; ++I)
        NonZero += ::RandomBetween(0, 255) != 0;
    QVERIFY(NonZero > 0);
}

void tst_uRandom::UsedPoolBytesAreWiped_data()
{
    QTest::addColumn<std::function<void()>>("Draw");
    // 256 values take one byte per draw without rejection, so each row uses a known number of bytes.
    QTest::newRow("byte by byte") << std::function<void()>([] {
        for (int I = 0; I < 300; ++I)
            ::RandomBetween(0, 255);
    });
    QTest::newRow("in bulk") << std::function<void()>([] {
        QList<std::uint32_t> Values(300);
        RandomIndices(256, Values);
    });
}

void tst_uRandom::UsedPoolBytesAreWiped()
{
    QFETCH(std::function<void()>, Draw);
    // Start on a fresh block from the system, so that every byte before the mark is one of ours.
    {
        // Installing and removing a source, even an empty one, drops what earlier tests left in
        // the pool.
        TScriptedRandom Discard({});
    }
    ::RandomBetween(0, 255);
    Draw();
    const TRandomPoolState Pool = InspectRandomPool();
    // One draw to fill the pool and 300 from the row make 301. This holds only while the pool is
    // larger than that, as a refill would restart the count.
    QCOMPARE(Pool.Used, std::size_t(301));
    QCOMPARE(Pool.Bytes.size(), RandomPoolSize);
    const auto IsZero = [](std::uint8_t Byte) { return Byte == 0; };
    QVERIFY(std::all_of(Pool.Bytes.begin(), Pool.Bytes.begin() + Pool.Used, IsZero));
    // The rest is still random: thousands of zeros would mean the view shows nothing of the pool.
    QVERIFY(!std::all_of(Pool.Bytes.begin() + Pool.Used, Pool.Bytes.end(), IsZero));
}

void tst_uRandom::SystemSourceIsUniform()
{
    // 100 values with rejection above 199: a modulo draw would make 0..55 half again as likely.
    // Chi-square with 99 degrees of freedom exceeds 208 with probability below 1e-9.
    constexpr int Low = -50;
    constexpr int Values = 100;
    constexpr int Draws = 1000000;
    QList<int> Counts(Values, 0);
    for (int I = 0; I < Draws; ++I) {
        const int Value = ::RandomBetween(Low, Low + Values - 1);
        // The range is checked before the value serves as an index, which Low shifts to 0..99.
        QVERIFY(Value >= Low && Value < Low + Values);
        ++Counts[Value - Low];
    }
    const double Expected = double(Draws) / Values;
    double ChiSquare = 0;
    for (int Count : Counts)
        ChiSquare += (Count - Expected) * (Count - Expected) / Expected;
    // Each value is expected 10000 times. A plain modulo draw would bring the sum to about 37600,
    // far beyond the threshold.
    QVERIFY2(ChiSquare < 208.0, qPrintable(QString::number(ChiSquare)));
}

QTEST_APPLESS_MAIN(tst_uRandom)
#include "tst_uRandom.moc"
