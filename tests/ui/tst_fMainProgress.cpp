// SPDX-License-Identifier: GPL-3.0-or-later
// A long generation in the real main window: it goes on in the background with its progress and
// Cancel in the status bar while the window answers, cancelling keeps the list, its end replaces
// the list, and closing the window during it is clean.
#include "storage/uOptions.h"
#include "storage/uSettings.h"
#include "support/TestFiles.h"
#include "ui/fMain.h"
#include "ui/uMessages.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

class tst_fMainProgress : public QObject
{
    Q_OBJECT

private:
    // Ten thousand digits with no digit three times in a row: about a second and a half for a
    // thousand passwords in an optimised build, every password drawn run by run.
    const QString FLongRule = QStringLiteral("allowed: digit; max-consecutive: 2; minlength: 10000");
    const QString FOldList = QStringLiteral("old\nlist");
    std::unique_ptr<TFormMain> FForm;
    QStringList FMessages;

    template <typename T> T* W(const char* Name) const { return FindComponent<T>(*FForm, Name); }
    // Where a key goes: the focused control, or the window when a disabled button gave up the focus.
    QWidget* Focused() const { return QApplication::focusWidget() ? QApplication::focusWidget() : FForm.get(); }
    QPlainTextEdit* Memo() const { return W<QPlainTextEdit>("Memo_Passwords"); }
    bool ProgressShown() const { return W<QWidget>("Panel_GenerationProgress")->isVisibleTo(FForm.get()); }
    // What waits while a run goes: Generate and every tool that works on the list it replaces.
    QList<QAction*> ListActions() const
    {
        QList<QAction*> Actions;
        for (const char* Name :
             {"ActionGenerate", "ActionSavePasswords", "ActionCopyPasswords", "ActionCopyAllPasswords",
              "ActionCheckUniqueness", "ActionUpperCase", "ActionLowerCase", "ActionRandomCase"})
            Actions.append(W<QAction>(Name));
        return Actions;
    }
    void ExpectIdle()
    {
        QVERIFY(!ProgressShown());
        for (const QAction* Action : ListActions())
            QVERIFY2(Action->isEnabled(), qPrintable(Action->objectName()));
        QVERIFY(W<QPushButton>("BB_Generate")->isEnabled());
        QVERIFY(!Memo()->isReadOnly());
        QVERIFY(!W<QAction>("ActionCancelGeneration")->isEnabled());
    }
    void StartLongRun(int Count)
    {
        W<QLineEdit>("Edit_PasswordRules")->setText(FLongRule);
        W<QSpinBox>("SpinEdit_NumberOfPasswords")->setValue(Count);
        W<QPushButton>("BB_Generate")->setFocus();
        QTest::keyClick(W<QPushButton>("BB_Generate"), Qt::Key_Space);
    }

private slots:
    void initTestCase()
    {
        SetMessageSink([this](TMessageKind, const QString& Text) { FMessages.append(Text); });
    }
    void init()
    {
        Settings.Reset();
        Options.Reset();
        FForm = std::make_unique<TFormMain>();
        // Shown, so that keys reach the window's shortcuts as a user's do.
        FForm->show();
        FForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
        Memo()->setPlainText(FOldList);
        FMessages.clear();
    }
    void cleanup()
    {
        // Also a window destroyed during a run, which must stop its worker first.
        FForm.reset();
        QCOMPARE(FMessages, QStringList());
    }
    void cleanupTestCase() { SetMessageSink(nullptr); }

    void LongRun_GoesOnWhileTheWindowAnswers()
    {
        StartLongRun(1000);
        QVERIFY(ProgressShown());
        for (const QAction* Action : ListActions())
            QVERIFY2(!Action->isEnabled(), qPrintable(Action->objectName()));
        QVERIFY(!W<QPushButton>("BB_Generate")->isEnabled());
        QVERIFY(W<QAction>("ActionCancelGeneration")->isEnabled());
        QVERIFY(W<QToolButton>("Button_CancelGeneration")->isEnabled());
        QVERIFY(Memo()->isReadOnly());
        QVERIFY(W<QSpinBox>("SpinEdit_PasswordLength")->isEnabled());
        QCOMPARE(Memo()->toPlainText(), FOldList);

        // The event loop turns while the worker draws.
        bool Fired = false;
        QTimer::singleShot(0, this, [&Fired] { Fired = true; });
        QTRY_VERIFY(Fired);
        QVERIFY(ProgressShown());
        auto* Bar = W<QProgressBar>("ProgressBar_Generation");
        QCOMPARE(Bar->maximum(), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(Bar->value() > 0, 20000);
        QVERIFY(ProgressShown());

        // A second F5 starts nothing: the run goes on from where it was.
        const int Reached = Bar->value();
        QTest::keyClick(Focused(), Qt::Key_F5);
        QVERIFY(Bar->value() >= Reached);
        QCOMPARE(Memo()->toPlainText(), FOldList);
    }

    void Cancel_KeepsTheList_data()
    {
        QTest::addColumn<bool>("ByButton");
        QTest::newRow("the button") << true;
        QTest::newRow("Esc") << false;
    }
    void Cancel_KeepsTheList()
    {
        QFETCH(bool, ByButton);
        StartLongRun(1000);
        QVERIFY(ProgressShown());
        // The keyboard moves from Generate to Cancel and back.
        QCOMPARE(QApplication::focusWidget(), W<QToolButton>("Button_CancelGeneration"));
        if (ByButton)
            QTest::mouseClick(W<QToolButton>("Button_CancelGeneration"), Qt::LeftButton);
        else
            QTest::keyClick(Focused(), Qt::Key_Escape);
        QTRY_VERIFY(!ProgressShown());
        ExpectIdle();
        QCOMPARE(Memo()->toPlainText(), FOldList);
        QCOMPARE(QApplication::focusWidget(), W<QPushButton>("BB_Generate"));

        // Nothing of the cancelled run arrives later, and the next run is made as usual.
        QTest::qWait(200);
        QCOMPARE(Memo()->toPlainText(), FOldList);
        W<QLineEdit>("Edit_PasswordRules")->clear();
        W<QSpinBox>("SpinEdit_NumberOfPasswords")->setValue(3);
        W<QPushButton>("BB_Generate")->click();
        QCOMPARE(FForm->PasswordLines().size(), 3);
    }

    void Completion_ReplacesTheList()
    {
        StartLongRun(150);
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressShown(), 60000);
        ExpectIdle();
        const QStringList Lines = FForm->PasswordLines();
        QCOMPARE(Lines.size(), 150);
        const QRegularExpression Compliant(QStringLiteral("^(?!.*(.)\\1\\1)[0-9]{10000}$"));
        for (const QString& Line : Lines)
            QVERIFY(Compliant.match(Line).hasMatch());
    }

    void Close_DuringARun_StopsItAndSaves()
    {
        StartLongRun(1000);
        QVERIFY(ProgressShown());
        FForm->close();
        QVERIFY(!ProgressShown());
        QCOMPARE(Settings.NumberOfPasswords, 1000);
        QCOMPARE(Options.Generation.PasswordRules, FLongRule);
        QTest::qWait(200);
        QCOMPARE(Memo()->toPlainText(), FOldList);
    }
};

QTEST_MAIN(tst_fMainProgress)
#include "tst_fMainProgress.moc"
