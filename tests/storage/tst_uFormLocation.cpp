// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataRow.h"
#include "storage/uFormLocation.h"

#include <QTest>

// Checks how TFormLocation turns a comma-separated text into fields and back. Rows supply a text,
// the expected fields and the text to be written again; the test loads that text over an already
// filled object, compares the fields, then writes the same object out, so reading and writing are
// checked in one pass.
class tst_uFormLocation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void PlacementText_data();
    void PlacementText();
};

void tst_uFormLocation::PlacementText_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("Remember");
    QTest::addColumn<bool>("Valid");
    QTest::addColumn<QList<int>>("Numbers"); // Left, Top, Width, Height, WindowState
    QTest::addColumn<QString>("ReadBack");
    // Expected whenever Valid is false: numbers that did convert are not kept either, as with the
    // 10 in "1,10,x,300,200,0".
    const QList<int> None{0, 0, 0, 0, 0};
    Row("empty", "", false, false, None, "0");
    Row("remember only", "1", true, false, None, "1");
    Row("five pieces", "1,10,20,300,200", true, true, QList<int>{10, 20, 300, 200, 0}, "1,10,20,300,200,0");
    Row("maximized", "1,10,20,300,200,2", true, true, QList<int>{10, 20, 300, 200, 2}, "1,10,20,300,200,2");
    Row("piece does not convert", "1,10,x,300,200,0", true, false, None, "1");
    Row("remember off keeps numbers", "0,10,20,300,200,0", false, true, QList<int>{10, 20, 300, 200, 0},
        "0,10,20,300,200,0");
    Row("yes is not remember", "yes,10,20,300,200,0", false, true, QList<int>{10, 20, 300, 200, 0},
        "0,10,20,300,200,0");
    Row("true is not remember", "true", false, false, None, "0");
    Row("empty first piece", ",10,20,300,200", false, true, QList<int>{10, 20, 300, 200, 0}, "0,10,20,300,200,0");
    // Each prefix sets its own base: $A is 10, x1F is 31, 0x10 is 16, %11 is 3 and &7 is 7.
    // Writing gives plain decimals.
    Row("prefixed numbers", "1,$A,x1F,0x10,%11,&7", true, true, QList<int>{10, 31, 16, 3, 7}, "1,10,31,16,3,7");
    Row("negative", "1,-10,-20,300,200,3", true, true, QList<int>{-10, -20, 300, 200, 3}, "1,-10,-20,300,200,3");
    Row("leading blank", "1, 10,\t20,300,200", true, true, QList<int>{10, 20, 300, 200, 0}, "1,10,20,300,200,0");
    Row("trailing blank", "1,10 ,20,300,200", true, false, None, "1");
    Row("missing piece", "1,10,20,300", true, false, None, "1");
    Row("empty piece", "1,,20,300,200", true, false, None, "1");
    Row("remember and delimiter", "1,", true, false, None, "1");
    // The sixth piece is optional, so a bad one counts as 0 and leaves Valid true, while a bad
    // piece among the first five clears it.
    Row("state does not convert", "1,10,20,300,200,x", true, true, QList<int>{10, 20, 300, 200, 0},
        "1,10,20,300,200,0");
    Row("pieces after the sixth", "1,10,20,300,200,2,9,9", true, true, QList<int>{10, 20, 300, 200, 2},
        "1,10,20,300,200,2");
    // 4294967296 is 2 to the power of 32 and would become 0 if cut to 32 bits, so it has to fail
    // instead.
    Row("beyond 32 bits", "1,10,20,300,4294967296", true, false, None, "1");
}

void tst_uFormLocation::PlacementText()
{
    QFETCH(QString, Text);
    QFETCH(bool, Remember);
    QFETCH(bool, Valid);
    QFETCH(QList<int>, Numbers);
    QFETCH(QString, ReadBack);
    TFormLocation L;
    L.SetAsString(QStringLiteral("1,1,1,1,1,2")); // the previous content must not leak through
    L.SetAsString(Text);
    QCOMPARE(L.Remember, Remember);
    QCOMPARE(L.Valid, Valid);
    // The outer parentheses keep the macro from splitting the list at its commas.
    QCOMPARE((QList<int>{L.Left, L.Top, L.Width, L.Height, L.WindowState}), Numbers);
    QCOMPARE(L.AsString(), ReadBack);
}

QTEST_MAIN(tst_uFormLocation)
#include "tst_uFormLocation.moc"
