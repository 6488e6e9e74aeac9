// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uWordCaseItems.h"

#include "base/uResourceStrings.h"

#include <QComboBox>
#include <QTest>

// Checks the mapping between the rows of a combo box and the word cases they carry, in both
// directions. Lookups go by the value stored with an item, not by its row, and what has no match
// gives pgcNone or -1. One test replaces a shared resource string, so all of them are reset after
// each test.
class tst_uWordCaseItems : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void FillAddsTheFiveCases();
    void ReadsTheCarriedValues();
    void OutsideTheItems();
};

void tst_uWordCaseItems::cleanup()
{
    ResetAllResourceStrings();
}

void tst_uWordCaseItems::FillAddsTheFiveCases()
{
    // Replaced before the filling, which has to pick up the current text.
    FindResourceString(QStringLiteral("upasswordgenerator.slowercase"))->SetText(QStringLiteral("minuscules"));
    QComboBox Items;
    Items.addItem(QStringLiteral("already there"));
    FillWordCaseItems(&Items);
    QCOMPARE(Items.count(), 6);
    const QStringList Texts{"Original", "minuscules", "Upper case", "Capitalize words", "Random case per word"};
    for (int Case = pgcNone; Case <= pgcRandom; ++Case) {
        QCOMPARE(Items.itemText(Case + 1), Texts[Case]);
        QCOMPARE(WordCaseAt(&Items, Case + 1), TPwdGenCase(Case));
        QCOMPARE(IndexOfWordCase(&Items, Case), Case + 1);
    }
}

void tst_uWordCaseItems::ReadsTheCarriedValues()
{
    // Display order differs from the enumeration order: the carried value decides.
    QComboBox Items;
    Items.addItem(QStringLiteral("upper"), int(pgcUpper));
    Items.addItem(QStringLiteral("none"), int(pgcNone));
    Items.addItem(QStringLiteral("upper again"), int(pgcUpper));
    QCOMPARE(WordCaseAt(&Items, 0), pgcUpper);
    QCOMPARE(WordCaseAt(&Items, 1), pgcNone);
    // Rows 0 and 2 both carry pgcUpper; the first one wins.
    QCOMPARE(IndexOfWordCase(&Items, pgcUpper), 0);
    QCOMPARE(IndexOfWordCase(&Items, pgcNone), 1);
}

void tst_uWordCaseItems::OutsideTheItems()
{
    QComboBox Items;
    Items.addItem(QStringLiteral("no value"));
    // pgcNone is 0, and a missing value also converts to 0; the item must still not pass for
    // pgcNone.
    QCOMPARE(IndexOfWordCase(&Items, pgcNone), -1);
    FillWordCaseItems(&Items);
    QCOMPARE(WordCaseAt(&Items, -1), pgcNone);
    QCOMPARE(WordCaseAt(&Items, Items.count()), pgcNone);
    // One past pgcRandom, which is 4.
    QCOMPARE(IndexOfWordCase(&Items, 5), -1);
    QCOMPARE(IndexOfWordCase(&Items, -1), -1);
}

QTEST_MAIN(tst_uWordCaseItems)
#include "tst_uWordCaseItems.moc"
