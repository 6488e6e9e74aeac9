// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window tells screen readers about changes away from the focus, as its announcer
// (a notification to assistive technologies) holds it: the new list, a changed strength figure, a
// rule's mistake, the end and the cancelling of a long run; and the run's progress bar outside the
// status bar, whose progress bars screen readers leave unsaid. The copy and its clearing need a
// real clipboard: tst_uClipboardClearer.
#include "storage/uOptions.h"
#include "storage/uSettings.h"
#include "support/TestFiles.h"
#include "ui/fMain.h"
#include "ui/uAnnouncer.h"
#include "ui/uMessages.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

class tst_fMainAnnouncements : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TFormMain> FForm;
    QStringList FMessages;

    template <typename T> T* W(const char* Name) const { return FindComponent<T>(*FForm, Name); }
    TAnnouncer* Announcer() const { return W<TAnnouncer>("Announcer"); }
    QString Said() const { return Announcer()->LastAnnouncement(); }

private slots:
    void initTestCase()
    {
        SetMessageSink([this](TMessageKind, const QString& Text) { FMessages.append(Text); });
    }
    void init()
    {
        Settings.Reset();
        Options.Reset();
        Options.ClearClipboardAfterSeconds = 1;
        FForm = std::make_unique<TFormMain>();
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
        FMessages.clear();
    }
    void cleanup()
    {
        FForm.reset();
        QCOMPARE(FMessages, QStringList());
    }
    void cleanupTestCase() { SetMessageSink(nullptr); }

    void Announcer_IsAnInvisibleNotification()
    {
        QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Announcer());
        QVERIFY(Accessible);
        QCOMPARE(Accessible->role(), QAccessible::Notification);
        QCOMPARE(Announcer()->size(), QSize(0, 0));
        QCOMPARE(Announcer()->focusPolicy(), Qt::NoFocus);
        // The figure the window opens with goes unsaid.
        QTest::qWait(1500);
        QCOMPARE(Said(), QString());
        Announcer()->Announce(QStringLiteral("one"));
        QVERIFY(Announcer()->isVisible());
        QCOMPARE(Accessible->text(QAccessible::Name), QStringLiteral("one"));
    }

    void Generate_SaysHowManyPasswords()
    {
        W<QAction>("ActionGenerate")->trigger();
        QCOMPARE(Said(), QStringLiteral("5 passwords generated"));
        W<QSpinBox>("SpinEdit_NumberOfPasswords")->setValue(1);
        W<QAction>("ActionGenerate")->trigger();
        QCOMPARE(Said(), QStringLiteral("1 password generated"));
    }

    void Strength_SaidOnceItSettles()
    {
        auto* Figure = W<QLabel>("Label_Strength");
        QTRY_VERIFY(Figure->text().startsWith(QStringLiteral("Strength: ≈ ")));
        const QString Before = Figure->text();
        W<QSpinBox>("SpinEdit_PasswordLength")->setValue(11);
        W<QSpinBox>("SpinEdit_PasswordLength")->setValue(12);
        QTRY_VERIFY(Figure->text() != Before);
        QTRY_COMPARE_WITH_TIMEOUT(Said(), Figure->text(), 5000);
    }

    void RuleMistake_Said()
    {
        W<QLineEdit>("Edit_PasswordRules")->setText(QStringLiteral("minlength: 8; x: 1"));
        QTRY_COMPARE_WITH_TIMEOUT(Said(), QStringLiteral("Unknown property \"x\" at character 15 of the password rules."),
                                  5000);
    }

    void LongRun_SaysItsEndAndItsCancelling()
    {
        // About a second and a half for a thousand of them.
        W<QLineEdit>("Edit_PasswordRules")->setText(QStringLiteral("allowed: digit; max-consecutive: 2; minlength: 10000"));
        W<QSpinBox>("SpinEdit_NumberOfPasswords")->setValue(1000);
        W<QAction>("ActionGenerate")->trigger();
        auto* Progress = W<QWidget>("Panel_GenerationProgress");
        QVERIFY(Progress->isVisible());
        QVERIFY(!FForm->statusBar()->isAncestorOf(Progress));
        QCOMPARE(Said(), QStringLiteral("Generating 1000 passwords…"));
        W<QAction>("ActionCancelGeneration")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(Said(), QStringLiteral("Generation cancelled; the list is as it was."), 10000);

        W<QSpinBox>("SpinEdit_NumberOfPasswords")->setValue(100);
        W<QAction>("ActionGenerate")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(Said(), QStringLiteral("100 passwords generated"), 30000);
    }
};

QTEST_MAIN(tst_fMainAnnouncements)
#include "tst_fMainAnnouncements.moc"
