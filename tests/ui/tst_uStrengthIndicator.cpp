// SPDX-License-Identifier: GPL-3.0-or-later
// The strength figure in the real main window: it follows the parameter controls without
// generating, reads a word list once per list, and works out the figure of a big list while the
// window goes on.
#include "generator/uWordLists.h"
#include "storage/uSettings.h"
#include "support/TestFiles.h"
#include "ui/fMain.h"
#include "ui/uStrengthIndicator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

// Runs the real TFormMain on word lists in a temporary folder and compares the text, tool tip and
// bar of its strength label. The folder and its lists are written once and shared by all tests,
// while the settings are reset and the form is built anew for each test row, so the count of list
// reads starts afresh. Tests find controls by object name, change them and then poll the label,
// because the figure may follow a change later. A test that rewrites a shared list has to put it
// back.
class tst_uStrengthIndicator : public QObject
{
    Q_OBJECT

private:
    // Declared before the form, so it is destroyed after it and the lists outlast any window using
    // them.
    QTemporaryDir FFolder;
    std::unique_ptr<TFormMain> FForm;

    template <typename T> T* W(const char* Name) const { return FindComponent<T>(*FForm, Name); }
    TStrengthIndicator* Indicator() const { return W<TStrengthIndicator>("Label_Strength"); }
    void WriteList(const QString& Name, const QStringList& Words)
    {
        // A failure here leaves only this helper: the test is marked as failed, but the caller
        // runs on.
        QVERIFY(WriteTestFile(FFolder.filePath(Name + QStringLiteral(".wordlist")), Words.join(u'\n').toUtf8()));
    }
    // Sixteen distinct lower-case words: 4 bits each.
    static QStringList Sixteen()
    {
        QStringList Words;
        // Stops before u'q', so the words run from axyz to pxyz; log2 16 = 4.
        for (char16_t First = u'a'; First < u'q'; ++First)
            Words.append(QString(QChar(First)) + QStringLiteral("xyz"));
        return Words;
    }
    // Leaves the 26 lower-case letters as the only characters, so n of them give n log2 26 bits
    // whatever the form's defaults are.
    void OnlyLowerLetters()
    {
        W<QCheckBox>("CB_UseLowerLetters")->setChecked(true);
        for (const char* Name : {"CB_UseUpperLetters", "CB_UseDigits", "CB_DoubleDigitProbability", "CB_NoSimilarChars",
                                 "CB_UseCustomChars", "CB_UseCustomFormat"})
            W<QCheckBox>(Name)->setChecked(false);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FFolder.isValid());
        SetWordListFolder(FFolder.path());
        WriteList(QStringLiteral("Sixteen"), Sixteen());
        WriteList(QStringLiteral("Two"), {QStringLiteral("apple"), QStringLiteral("Apple")});
        // Typing "Sixteen" passes this name on the way.
        WriteList(QStringLiteral("Six"), Sixteen().first(6));
    }
    void init()
    {
        // Settings is global: reset before the form is built, so that nothing an earlier test left
        // there reaches it.
        Settings.Reset();
        FForm = std::make_unique<TFormMain>();
    }
    void cleanup() { FForm.reset(); }
    void cleanupTestCase() { SetWordListFolder(QString()); }

    void CharacterParametersUpdateTheFigure()
    {
        FForm->show();
        OnlyLowerLetters();
        W<QSpinBox>("SpinEdit_PasswordLength")->setValue(10);
        // 10 log2 26 = 47.004
        QTRY_COMPARE(Indicator()->text(), QStringLiteral("Strength: ≈ 47 bits (weak)"));
        QVERIFY(Indicator()->toolTip().contains(QStringLiteral("entropy")));
        W<QSpinBox>("SpinEdit_PasswordLength")->setValue(20);
        QTRY_COMPARE(Indicator()->text(), QStringLiteral("Strength: ≈ 94 bits (strong)"));
        // 20 log2 36 = 103.4
        W<QCheckBox>("CB_UseDigits")->setChecked(true);
        QTRY_COMPARE(Indicator()->text(), QStringLiteral("Strength: ≈ 103 bits (very strong)"));
        // Eight characters of the twenty reach the password.
        W<QComboBox>("CB_CustomFormat")->setEditText(QStringLiteral("4-4"));
        // 8 log2 36 = 41.4; the hyphen is fixed and adds nothing. OnlyLowerLetters had switched
        // the custom format off, so entering a format is enough to put it in force.
        QTRY_COMPARE(Indicator()->text(), QStringLiteral("Strength: ≈ 41 bits (weak)"));
        W<QCheckBox>("CB_UseCustomFormat")->setChecked(false);
        W<QCheckBox>("CB_UseLowerLetters")->setChecked(false);
        W<QCheckBox>("CB_UseDigits")->setChecked(false);
        QTRY_COMPARE(Indicator()->text(), QStringLiteral("Strength: unknown"));
        QVERIFY(Indicator()->toolTip().contains(QStringLiteral("do not allow any characters")));
        // Nothing was generated on the way.
        QVERIFY(W<QPlainTextEdit>("Memo_Passwords")->toPlainText().isEmpty());
    }

    void BarFollowsTheFigure_data()
    {
        QTest::addColumn<int>("Length");
        QTest::addColumn<Qt::LayoutDirection>("Direction");
        // The figure in whole bits, rounded down: 13 log2 26 = 61.1 gives 61. -1 stands for no
        // figure.
        QTest::addColumn<int>("Bits");
        QTest::addColumn<QColor>("Colour");
        // n log2 26 bits for n lower letters; no letters at all gives no figure and no bar.
        QTest::newRow("weak") << 10 << Qt::LeftToRight << 47 << QColor(0xd3, 0x2f, 0x2f);
        QTest::newRow("fair") << 13 << Qt::LeftToRight << 61 << QColor(0xf5, 0x7c, 0x00);
        QTest::newRow("strong") << 20 << Qt::LeftToRight << 94 << QColor(0x7c, 0xb3, 0x42);
        QTest::newRow("very strong, past the full bar") << 40 << Qt::LeftToRight << 188 << QColor(0x2e, 0x7d, 0x32);
        QTest::newRow("fair, mirrored") << 13 << Qt::RightToLeft << 61 << QColor(0xf5, 0x7c, 0x00);
        QTest::newRow("unknown") << 0 << Qt::LeftToRight << -1 << QColor();
    }
    void BarFollowsTheFigure()
    {
        QFETCH(int, Length);
        QFETCH(Qt::LayoutDirection, Direction);
        QFETCH(int, Bits);
        QFETCH(QColor, Colour);
        FForm->setLayoutDirection(Direction);
        FForm->show();
        OnlyLowerLetters();
        // Length 0 marks the row without letters: the spin box still gets 1, and unchecking the
        // last character set is what takes the figure away.
        W<QSpinBox>("SpinEdit_PasswordLength")->setValue(std::max(Length, 1));
        if (Length == 0)
            W<QCheckBox>("CB_UseLowerLetters")->setChecked(false);
        QTRY_COMPARE(Indicator()->BarBits(), Bits < 0 ? std::nullopt : std::optional<double>(Bits));

        // The status bar gives the label its room for the bar on the next layout.
        QTRY_VERIFY(Indicator()->width() >= Indicator()->sizeHint().width());
        // Image columns are compared directly with BarRect, which holds while one widget pixel is
        // one image pixel.
        const QImage Shot = Indicator()->grab().toImage();
        // The limits start crossed over: if no pixel has the colour, the filled width comes out
        // negative and the comparison below fails.
        int FilledFrom = Shot.width();
        int FilledTo = -1;
        for (int X = 0; X < Shot.width(); ++X)
            if (Shot.pixelColor(X, Shot.height() / 2).rgb() == Colour.rgb()) {
                FilledFrom = std::min(FilledFrom, X);
                FilledTo = X;
            }
        const QRect Bar = Indicator()->BarRect();
        if (Bits < 0) {
            QVERIFY(Bar.isEmpty());
            return;
        }
        // Filled in its band's colour by the share of the full bar, from the side where reading starts.
        const int Inner = Bar.width() - 2;
        // The 2 taken off is the bar's frame, one pixel on each side. The share is capped at 1, so
        // a figure beyond FullBarBits fills the inside and no more.
        const int Expected = int(std::lround(Inner * std::min(Bits / FullBarBits, 1.0)));
        // One pixel either way is allowed for rounding.
        QVERIFY2(std::abs(FilledTo - FilledFrom + 1 - Expected) <= 1,
                 qPrintable(QStringLiteral("filled %1 of %2, expected %3")
                                .arg(FilledTo - FilledFrom + 1)
                                .arg(Inner)
                                .arg(Expected)));
        // QRect::right() is the last column inside the rectangle, so both sides name the first
        // column within the frame.
        QCOMPARE(Direction == Qt::LeftToRight ? FilledFrom : FilledTo,
                 Direction == Qt::LeftToRight ? Bar.left() + 1 : Bar.right() - 1);
        // At the edge where reading starts, whatever the text says, and never over the text.
        const int TextWidth = Indicator()->fontMetrics().horizontalAdvance(Indicator()->text());
        const QMargins Room = Indicator()->contentsMargins();
        // QLabel reports -1 while no indent is set, which counts as none here.
        const int Indent = std::max(Indicator()->indent(), 0);
        if (Direction == Qt::LeftToRight) {
            QCOMPARE(Bar.left(), Indent);
            // The text starts after the left margin and the indent, and that point has to lie
            // beyond the bar. The mirrored case below measures the same from the right.
            QVERIFY(Room.left() + Indent > Bar.right());
        } else {
            QCOMPARE(Bar.right(), Indicator()->width() - 1 - Indent);
            QVERIFY(Indicator()->width() - Room.right() - Indent <= Bar.left());
        }
        // Both margins, the indent and the text have to fit together, or the text would be cut.
        QVERIFY(Indicator()->width() >= Room.left() + Room.right() + Indent + TextWidth);
    }

    void WordParametersUpdateTheFigure()
    {
        FForm->show();
        FForm->SetGeneratorType(gtWords);
        W<QComboBox>("ComboBox_WordListName")->setEditText(QStringLiteral("Sixteen"));
        W<QSpinBox>("SpinEdit_NumWords")->setValue(5);
        W<QLineEdit>("Edit_WordDelimiter")->setText(QStringLiteral(" "));
        QTRY_COMPARE(Indicator()->text(), QStringLiteral("Strength: ≈ 20 bits (weak)"));
        W<QSpinBox>("SpinEdit_NumWords")->setValue(6);
        QTRY_COMPARE(Indicator()->text(), QStringLiteral("Strength: ≈ 24 bits (weak)"));
        // 24 + log2 300 + 2 log2 12 + 1/12 = 39.5
        W<QCheckBox>("CheckBox_AddRandomDigitAndSymbol")->setChecked(true);
        QTRY_COMPARE(Indicator()->text(), QStringLiteral("Strength: ≈ 39 bits (weak)"));
        QVERIFY(!Indicator()->toolTip().contains(QStringLiteral("somewhat higher")));
        // A hyphen delimiter hides where an inserted hyphen went.
        W<QLineEdit>("Edit_WordDelimiter")->setText(QStringLiteral("-"));
        // The tip is polled here, as the text alone would not tell whether the new delimiter has
        // been taken in.
        QTRY_VERIFY(Indicator()->toolTip().contains(QStringLiteral("somewhat higher")));
        // 400 + log2 300 + 29/30 (2 log2 200 + 1/200) = 423.01: of the thirty symbols only the
        // hyphen is not picked out.
        W<QSpinBox>("SpinEdit_NumWords")->setValue(100);
        QTRY_COMPARE(Indicator()->text(), QStringLiteral("Strength: ≈ 423 bits (very strong)"));

        // Apple and apple are one word in upper case.
        W<QCheckBox>("CheckBox_AddRandomDigitAndSymbol")->setChecked(false);
        W<QSpinBox>("SpinEdit_NumWords")->setValue(3);
        W<QComboBox>("ComboBox_WordListName")->setEditText(QStringLiteral("Two"));
        QTRY_COMPARE(Indicator()->text(), QStringLiteral("Strength: ≈ 3 bits (weak)"));
        // As written, three words from two give 3 log2 2 = 3 bits; with one word left it is 3 log2
        // 1 = 0.
        W<QComboBox>("ComboBox_WordCase")->setCurrentIndex(2);
        QTRY_COMPARE(Indicator()->text(), QStringLiteral("Strength: ≈ 0 bits (weak)"));

        W<QComboBox>("ComboBox_WordListName")->setEditText(QStringLiteral("Missing"));
        QTRY_COMPARE(Indicator()->text(), QStringLiteral("Strength: unknown"));
        QVERIFY(Indicator()->toolTip().contains(QStringLiteral("Word list file not found:")));
        QVERIFY(W<QPlainTextEdit>("Memo_Passwords")->toPlainText().isEmpty());
    }

    void WordListIsReadOncePerList()
    {
        FForm->show();
        FForm->SetGeneratorType(gtWords);
        W<QSpinBox>("SpinEdit_NumWords")->setValue(5);
        QComboBox* ListName = W<QComboBox>("ComboBox_WordListName");
        // The keys would otherwise be added to the name already there.
        ListName->clearEditText();
        // At a typist's pace, with the event loop running between the keys.
        for (const QChar Key : QStringLiteral("Sixteen")) {
            QTest::keyClicks(ListName->lineEdit(), QString(Key));
            QTest::qWait(100);
        }
        QTRY_COMPARE(Indicator()->text(), QStringLiteral("Strength: ≈ 20 bits (weak)"));
        // The list "Six" was named for a moment after the third key. A count of 1 shows that it
        // was passed over: reading waits for a longer pause than the one between these keys.
        QCOMPARE(Indicator()->WordListReads(), 1);

        // None of these four controls changes the list, so the figure has to come from the words
        // already read.
        QTest::keyClicks(W<QLineEdit>("Edit_WordDelimiter"), QStringLiteral("+="));
        W<QComboBox>("ComboBox_WordCase")->setCurrentIndex(3);
        W<QCheckBox>("CheckBox_AddRandomDigitAndSymbol")->setChecked(true);
        W<QSpinBox>("SpinEdit_NumWords")->setValue(4);
        // 16 + log2 300 + 27/30 (2 log2 8 + 1/8): three symbols of the delimiter are not picked out.
        QTRY_COMPARE(Indicator()->text(), QStringLiteral("Strength: ≈ 29 bits (weak)"));
        QCOMPARE(Indicator()->WordListReads(), 1);

        // An edited file is read again.
        QStringList Longer = Sixteen();
        // Another sixteen words, axyzw to pxyzw, make 32 at 5 bits each. Four of them give 20
        // bits, where the old contents would give 16.
        for (const QString& Word : Sixteen())
            Longer.append(Word + u'w');
        WriteList(QStringLiteral("Sixteen"), Longer);
        // Changed after the file is written, so the update it brings finds the new contents.
        W<QCheckBox>("CheckBox_AddRandomDigitAndSymbol")->setChecked(false);
        QTRY_COMPARE(Indicator()->text(), QStringLiteral("Strength: ≈ 20 bits (weak)"));
        QCOMPARE(Indicator()->WordListReads(), 2);
        // Other tests count on sixteen words in this list.
        WriteList(QStringLiteral("Sixteen"), Sixteen());
    }

    // A million words take seconds to profile: meanwhile the window says so, and what changes
    // then is in the figure that follows.
    void BigList_WorkedOutWhileTheWindowGoesOn()
    {
        QStringList Million;
        Million.reserve(1000000);
        for (int Number = 0; Number < 1000000; ++Number) {
            // Writes Number in base 26, lowest digit first: 27 becomes "bbaaa". Five letters allow
            // 11881376 words, so the million are all different.
            QString Word(5, u'a');
            for (int At = 0, Rest = Number; At < 5; ++At, Rest /= 26)
                Word[At] = QChar(u'a' + Rest % 26);
            Million.append(Word);
        }
        WriteList(QStringLiteral("Million"), Million);
        Million.clear();
        FForm->show();
        FForm->SetGeneratorType(gtWords);
        W<QSpinBox>("SpinEdit_NumWords")->setValue(5);
        W<QLineEdit>("Edit_WordDelimiter")->setText(QStringLiteral(" "));
        W<QComboBox>("ComboBox_WordListName")->setEditText(QStringLiteral("Million"));
        QTRY_COMPARE_WITH_TIMEOUT(Indicator()->text(), QStringLiteral("Strength: working it out…"), 20000);
        QCOMPARE(Indicator()->BarBits(), std::nullopt);
        // Changed while the list is still being worked on. Five words would give 5 log2 1000000 =
        // 99.7, so 119 shows that the later value was used, and the count below that the list was
        // not read again for it.
        W<QSpinBox>("SpinEdit_NumWords")->setValue(6);
        // 6 log2 1000000 = 119.6
        QTRY_COMPARE_WITH_TIMEOUT(Indicator()->text(), QStringLiteral("Strength: ≈ 119 bits (very strong)"), 120000);
        QCOMPARE(Indicator()->WordListReads(), 1);
    }

    void HiddenWindowReadsNothing()
    {
        // As in a batch run: the window is never shown.
        FForm->SetGeneratorType(gtWords);
        W<QComboBox>("ComboBox_WordListName")->setEditText(QStringLiteral("Sixteen"));
        // There is no signal for a read that does not happen, so the test gives it time to occur.
        QTest::qWait(400);
        QCOMPARE(Indicator()->WordListReads(), 0);
        FForm->show();
        // Showing the window is enough to catch up on the read; no control is touched again.
        QTRY_COMPARE(Indicator()->WordListReads(), 1);
    }
};

QTEST_MAIN(tst_uStrengthIndicator)
#include "tst_uStrengthIndicator.moc"
