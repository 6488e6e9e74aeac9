// SPDX-License-Identifier: GPL-3.0-or-later
// The rule field in the real main window: a chosen site generates by its rules and says so in the
// status bar, is kept in Options.ini and shown again at the next start; the parameters column
// keeps its width whatever is typed; Generate says why rules cannot be used.
#include "generator/uPasswordRules.h"
#include "generator/uRuleCompliance.h"
#include "generator/uSiteRules.h"
#include "storage/uGenerationKeys.h"
#include "storage/uGenerationSettings.h"
#include "storage/uOptions.h"
#include "storage/uSettings.h"
#include "storage/uStorage.h"
#include "support/TestFiles.h"
#include "ui/fMain.h"
#include "ui/uMessages.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Rule texts expected for two listed sites. The tests compare them as text with the tool tip, the
// accessible description, the parameters and Options.ini, so even a change of spacing or order in
// the shipped list needs the same change here.
const QString BankOfAmerica = QStringLiteral("minlength: 8; maxlength: 20; max-consecutive: 3; required: lower; "
                                             "required: upper; required: digit; allowed: [-@#*()+={}/?~;,._];");
const QString PayPal = QStringLiteral(
    "minlength: 8; maxlength: 20; max-consecutive: 3; required: lower, upper; required: digit, [!@#$%^&*()];");
} // namespace

// Each test gets its own window from init(), built over the global Settings and Options. A restart
// is played by filling Options and assigning a new window to FForm; the old window is destroyed
// only after the new one is constructed.
class tst_fMainRuleField : public QObject
{
    Q_OBJECT

private:
    // Only messages of kind Error are collected, in the order they come; other kinds are dropped
    // by the sink.
    QStringList FErrors;
    std::unique_ptr<TFormMain> FForm;

    // Looks the control up in the window FForm holds now. A pointer from it dies with that window,
    // so fetch it again after FForm is replaced; Field() does so on each call.
    template <typename T> T* W(const char* Name) const { return FindComponent<T>(*FForm, Name); }
    QLineEdit* Field() const { return W<QLineEdit>("Edit_PasswordRules"); }

private slots:
    void initTestCase()
    {
        // The sink captures this object, so cleanupTestCase() must take it away again before the
        // object is gone.
        SetMessageSink([this](TMessageKind Kind, const QString& Text) {
            if (Kind == TMessageKind::Error)
                FErrors.append(Text);
        });
        // The site tests need the shipped list. A failure here makes Qt Test skip every test
        // function, and the message shows the folder that was searched.
        QVERIFY2(QFileInfo::exists(SiteRulesFile(DataFolder())), qPrintable(DataFolder()));
    }
    void init()
    {
        // Both globals are reset before the window is built, because its constructor takes the
        // rule field from Options.
        Settings.Reset();
        Options.Reset();
        FForm = std::make_unique<TFormMain>();
        // Cleared after the construction, so that a test sees only the errors it causes itself.
        FErrors.clear();
    }
    void cleanup()
    {
        FForm.reset();
        Options.Reset();
    }
    void cleanupTestCase() { SetMessageSink(nullptr); }

    void ChosenSite_GeneratesByItsRulesAndSaysSo()
    {
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
        Field()->setText(QStringLiteral("bankofamerica.com"));
        W<QSpinBox>("SpinEdit_NumberOfPasswords")->setValue(50);
        // The list is read straight after trigger(), with no wait: a run of 50 passwords must be
        // complete when the action returns.
        W<QAction>("ActionGenerate")->trigger();
        QVERIFY2(FErrors.isEmpty(), qPrintable(FErrors.join(u'\n')));
        // Parsed from the constant and not taken from the window, so that a wrong lookup of the
        // site shows up as a violation.
        const TPasswordRules Rules = ParsePasswordRules(BankOfAmerica);
        const QStringList Lines = FForm->PasswordLines();
        QCOMPARE(Lines.size(), 50);
        for (const QString& Password : Lines)
            QVERIFY2(RuleViolation(Rules, Password).isEmpty(),
                     qPrintable(Password + ": " + RuleViolation(Rules, Password)));
        QCOMPARE(Field()->text(), QStringLiteral("bankofamerica.com"));
        QCOMPARE(Field()->toolTip(), "The rules of bankofamerica.com: " + BankOfAmerica);

        auto* Strength = W<QLabel>("Label_Strength");
        // Polled because the label may follow the field later. Its beginning and its accessible
        // description are then checked without waiting, so they must be in place once the site's
        // name is.
        QTRY_VERIFY2(Strength->text().endsWith(QStringLiteral(" — rules of bankofamerica.com")),
                     qPrintable(Strength->text()));
        QVERIFY(Strength->text().startsWith(QStringLiteral("Strength: ≈ ")));
        QVERIFY2(Strength->accessibleDescription().endsWith("The rules of bankofamerica.com: " + BankOfAmerica),
                 qPrintable(Strength->accessibleDescription()));
    }

    // Options.ini keeps the site beside its rule text; the next start shows the site while the
    // shipped list has it, with the rules the list has now.
    void SavedSite_ShownAtTheNextStart_data()
    {
        // The first two columns go into Options. Shown is the text of the field at the next start,
        // and InForce the rule text the generation parameters carry.
        QTest::addColumn<QString>("SavedSite");
        QTest::addColumn<QString>("SavedRules");
        QTest::addColumn<QString>("Shown");
        QTest::addColumn<QString>("InForce");
        QTest::newRow("a listed site") << "paypal.com" << PayPal << "paypal.com" << PayPal;
        // The saved text is out of date: the listed rules win over "minlength: 4" because the site
        // is still found.
        QTest::newRow("a site whose rules changed since") << "paypal.com"
                                                          << "minlength: 4"
                                                          << "paypal.com" << PayPal;
        // With no list entry to go by, the saved rule text takes the place of the site in the
        // field and stays in force.
        QTest::newRow("a site no longer listed") << "gone.invalid"
                                                 << "allowed: digit"
                                                 << "allowed: digit"
                                                 << "allowed: digit";
        QTest::newRow("typed rules") << ""
                                     << "minlength: 8"
                                     << "minlength: 8"
                                     << "minlength: 8";
    }
    void SavedSite_ShownAtTheNextStart()
    {
        QFETCH(QString, SavedSite);
        QFETCH(QString, SavedRules);
        QFETCH(QString, Shown);
        QFETCH(QString, InForce);
        Options.Generation.PasswordSite = SavedSite;
        Options.Generation.PasswordRules = SavedRules;
        // A second window, since the one from init() was built before these options were set.
        FForm = std::make_unique<TFormMain>();
        QCOMPARE(Field()->text(), Shown);
        QCOMPARE(FForm->GenerationParameters().PasswordRules, InForce);
        // What a batch run makes of the same saved generation.
        TSavedGeneration Saved = SavedGeneration();
        TSiteRules Sites;
        Sites.LoadFromFile(SiteRulesFile(DataFolder()));
        // Changes Saved in place, so it must come before the parameters are made from it. The
        // window and the batch path have to agree on every parameter, not just on the rules.
        ApplySavedSite(Saved, Sites);
        QCOMPARE(FForm->GenerationParameters(), GenerationParametersOf(Saved));
    }

    void ChosenSite_KeptInOptionsFile()
    {
        const QTemporaryDir Folder;
        const QString FileName = Folder.filePath(QStringLiteral("Options.ini"));
        Field()->setText(QStringLiteral("https://www.PayPal.com/signin"));
        FForm->SaveToSettings();
        QVERIFY(Options.SaveToFile(FileName));
        // Compared as raw bytes: this fixes the CR LF line ends and that PasswordSite directly
        // follows PasswordRules.
        QVERIFY(ReadTestFile(FileName).contains("\r\nPasswordRules=" + PayPal.toUtf8() +
                                                "\r\nPasswordSite=paypal.com\r\n"));

        // Emptied first, so that what the next window shows can only have come from the file.
        Options.Reset();
        QVERIFY(Options.LoadFromFile(FileName));
        FForm = std::make_unique<TFormMain>();
        QCOMPARE(Field()->text(), QStringLiteral("paypal.com"));
        // Typed rules replace the site in the file.
        Field()->setText(QStringLiteral("minlength: 9"));
        FForm->SaveToSettings();
        QCOMPARE(Options.Generation.PasswordSite, QString());
        QCOMPARE(Options.Generation.PasswordRules, QStringLiteral("minlength: 9"));
    }

    void ParametersColumn_KeepsItsWidthWhileTyping()
    {
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
        auto* Pages = W<QTabWidget>("PageControl_Parameters");
        auto* Memo = W<QPlainTextEdit>("Memo_Passwords");
        auto* Excluded = W<QLineEdit>("Edit_ExcludedChars");
        // Taken once the window is exposed, when its first layout is done; earlier geometry would
        // differ for reasons other than typing.
        const QRect PagesBefore = Pages->geometry();
        const QRect MemoBefore = Memo->geometry();
        const QRect ExcludedBefore = Excluded->geometry();
        const QSize WindowBefore = FForm->size();
        Field()->setFocus();
        // A long rule with a mistake, whose message is longer than the field, then a site.
        QTest::keyClicks(Field(), QStringLiteral("minlength: 8; ") + QString(10, u'x') +
                                      QStringLiteral("; required: digit, upper, lower, [-@#*()+={}/?~;,._];"));
        auto* Error = W<QLabel>("Label_PasswordRulesError");
        QTRY_VERIFY(Error->isVisible());
        // Lets a pending layout run. Without it the geometry could be compared before the error
        // label had any effect on it, and the test would pass for nothing.
        QCoreApplication::processEvents();
        QCOMPARE(Pages->geometry(), PagesBefore);
        QCOMPARE(Memo->geometry(), MemoBefore);
        QCOMPARE(Excluded->geometry(), ExcludedBefore);
        QCOMPARE(FForm->size(), WindowBefore);
        Field()->setText(QStringLiteral("benefitslogin.discoverybenefits.com"));
        // Waits until the long site name has reached the strength label, as that text could also
        // push the window wider.
        QTRY_VERIFY(W<QLabel>("Label_Strength")->text().contains(QStringLiteral("benefitslogin")));
        QCoreApplication::processEvents();
        QCOMPARE(Pages->geometry(), PagesBefore);
        QCOMPARE(Memo->geometry(), MemoBefore);
        QCOMPARE(FForm->size(), WindowBefore);
    }

    // The length control shows the length a password gets, and its tip says why.
    void LengthControl_ShowsTheLengthTheRulesHoldItTo_data()
    {
        // Every row starts from a chosen length of 10. "minlength: 20" gives the range 20 to 1000
        // and shows 20, "maxlength: 8" gives 1 to 8 and shows 8, and 8 to 20 leaves 10 alone. An
        // empty ToolTip stands for the tip the control was designed with.
        QTest::addColumn<QString>("Rules");
        QTest::addColumn<int>("Shown");
        QTest::addColumn<QString>("ToolTip");
        QTest::newRow("a least length above the chosen one")
            << "minlength: 20" << 20 << "The password rules allow lengths from 20 to 1000.";
        QTest::newRow("a greatest length below it") << "maxlength: 8" << 8 << "The password rules allow lengths from 1 to 8.";
        QTest::newRow("a site whose bounds hold it") << "bankofamerica.com" << 10
                                                     << "The password rules allow lengths from 8 to 20.";
        QTest::newRow("rules without length") << "required: digit" << 10 << "";
        // One misspelt property puts the whole text out of use: the valid "minlength: 20" before
        // it does not raise the length either.
        QTest::newRow("rules that do not parse") << "minlength: 20; maxlenght: 9" << 10 << "";
    }
    void LengthControl_ShowsTheLengthTheRulesHoldItTo()
    {
        QFETCH(QString, Rules);
        QFETCH(int, Shown);
        QFETCH(QString, ToolTip);
        auto* Length = W<QSpinBox>("SpinEdit_PasswordLength");
        // Read while the field is still empty, before any rule can replace the tip.
        const QString DesignedTip = Length->toolTip();
        Length->setValue(10);
        Field()->setText(Rules);
        QCOMPARE(Length->value(), Shown);
        QCOMPARE(Length->toolTip(), ToolTip.isEmpty() ? DesignedTip : ToolTip);
        W<QAction>("ActionGenerate")->trigger();
        for (const QString& Password : FForm->PasswordLines())
            QCOMPARE(Password.size(), Shown);
        // Without the rules, the length chosen before comes back.
        Field()->clear();
        // The length held by the rules must not overwrite the chosen one: after "minlength: 20"
        // showed 20, clearing the field gives 10 again. The control's upper limit has to widen
        // back to 1000 as well.
        QCOMPARE(Length->value(), 10);
        QCOMPARE(Length->toolTip(), DesignedTip);
        QCOMPARE(Length->maximum(), 1000);
    }
    void LengthControl_LoadedLengthIsNotHeldToTheRulesShownBefore()
    {
        auto* Length = W<QSpinBox>("SpinEdit_PasswordLength");
        Field()->setText(QStringLiteral("minlength: 20"));
        QCOMPARE(Length->value(), 20);
        TSavedGeneration Profile = SavedGeneration();
        // With the old "minlength: 20" still applied while loading, 12 would turn into 20. The
        // profile's own rules and site are emptied, so nothing may hold its length.
        Profile.Keys.PasswordLength = 12;
        Profile.Beside.PasswordRules.clear();
        Profile.Beside.PasswordSite.clear();
        FForm->LoadFromKeys(Profile);
        QCOMPARE(Length->value(), 12);
        // And the same length with rules that hold it.
        Profile.Beside.PasswordRules = QStringLiteral("minlength: 16");
        // 12 is below 16, so 16 is shown, yet 12 is remembered as the chosen length and returns
        // when the field is cleared.
        FForm->LoadFromKeys(Profile);
        QCOMPARE(Length->value(), 16);
        Field()->clear();
        QCOMPARE(Length->value(), 12);
    }

    void Generate_SaysWhyTheRulesCannotBeUsed_data()
    {
        QTest::addColumn<QString>("Rules");
        QTest::addColumn<QString>("Message");
        // Characters are counted from 1: "minlength: 8; " takes up 14, so the misspelt name begins
        // at 15.
        QTest::newRow("a misspelt property") << "minlength: 8; maxlenght: 9"
                                             << "Unknown property \"maxlenght\" at character 15 of the password rules.";
        QTest::newRow("a website the list lacks")
            << "example.invalid"
            << "No rules are listed for the website \"example.invalid\"; type its password rules instead.";
        // Each property is valid alone; only together, 30 above 20, do they leave no possible
        // length.
        QTest::newRow("rules no password meets") << "minlength: 30; maxlength: 20"
                                                 << "The password rules ask for at least 30 and at most 20 characters.";
    }
    void Generate_SaysWhyTheRulesCannotBeUsed()
    {
        QFETCH(QString, Rules);
        QFETCH(QString, Message);
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
        // A list to lose: a refused Generate must leave it as it was.
        W<QPlainTextEdit>("Memo_Passwords")->setPlainText(QStringLiteral("kept"));
        Field()->setText(Rules);
        W<QAction>("ActionGenerate")->trigger();
        // Comparing the whole list also catches the same error being reported twice.
        QCOMPARE(FErrors, QStringList{Message});
        QCOMPARE(W<QPlainTextEdit>("Memo_Passwords")->toPlainText(), QStringLiteral("kept"));
        // The strength figure gives the same reason.
        auto* Strength = W<QLabel>("Label_Strength");
        QTRY_COMPARE(Strength->text(), QStringLiteral("Strength: unknown"));
        QCOMPARE(Strength->accessibleDescription(), Message);
    }
};

// Supplies main() with the application object that the widgets need before any window is built.
QTEST_MAIN(tst_fMainRuleField)
#include "tst_fMainRuleField.moc"
