// SPDX-License-Identifier: GPL-3.0-or-later
// Profiles and password rules in the real main window: saving the window's parameters as a
// profile, applying one from the menu by keyboard, managing them, and the rule field's effect on
// the controls, the strength figure, generation and the saved options.
#include "storage/uOptions.h"
#include "storage/uSettings.h"
#include "ui/fMain.h"
#include "ui/fProfiles.h"
#include "ui/uMessages.h"
#include "ui/uPrompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Each test works a newly built main window through its named widgets and actions, then reads the
// result back from the widgets, from Profiles.ini or from the global options. Messages and prompts
// are diverted to the fields below, so no dialog waits for a user: a test sets its answers first,
// triggers an action and then looks at what was said and asked. Settings, Options and the working
// folder are shared by the whole program, so init resets them before it builds the window. A test
// that writes profiles or settings itself calls NewWindow before it expects the window to show
// them.
class tst_uProfilesMenu : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void SaveAsProfile_StoresEveryParameterAndListsIt();
    void SaveAsProfile_ReplacesOnlyWhenConfirmed();
    void ProfileItem_LaysTheProfileOverTheSavedSettings();
    void ManageProfiles_RenameShowsInTheMenu();
    void Rules_DecideCharactersStrengthAndGeneration();
    void Rules_AreKeptInTheOptions();
    void Rules_NobodyCanMeetAreRefused();

private:
    // Looks a component up by object name and type. A miss ends the whole run through qFatal, so
    // callers may use the result without a check.
    template <typename T> T* W(const char* Name) const
    {
        T* Component = FForm->findChild<T*>(QLatin1String(Name));
        if (!Component)
            qFatal("no component %s", Name);
        return Component;
    }
    QStringList ProfileItems() const
    {
        QStringList Texts;
        const QList<QAction*> Actions = W<QMenu>("MI_Profiles")->actions();
        // The first three entries of the menu are not profiles. The menu is read without being
        // opened, so its profiles must already be listed by then.
        for (const QAction* Action : Actions.mid(3))
            Texts.append(Action->text());
        return Texts;
    }
    // Opened without text mode, so the \r\n in the bytes reaches the file unchanged. The relative
    // name depends on the working folder init sets.
    void WriteProfiles(const QByteArray& Bytes)
    {
        QFile File(QStringLiteral("Profiles.ini"));
        QVERIFY(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        File.write(Bytes);
    }
    // A file that cannot be opened reads as empty.
    QByteArray ReadProfiles() const
    {
        QFile File(QStringLiteral("Profiles.ini"));
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }
    void NewWindow()
    {
        // The new window is built before the old one is destroyed, so what it shows comes from the
        // stored settings and files.
        FForm = std::make_unique<TFormMain>();
        FForm->show();
        FForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
    }

    // One folder serves all tests of the run, which is why init removes the Profiles.ini an
    // earlier test left.
    QTemporaryDir FFolder;
    QString FPreviousFolder;
    std::unique_ptr<TFormMain> FForm;
    QStringList FMessages;
    // Holds the labels of text prompts and the yes/no questions together, in the order asked.
    QStringList FQuestions;
    // Answers every text prompt until changed, as FYes answers every yes/no question.
    QString FTextAnswer;
    bool FYes = false;
};

void tst_uProfilesMenu::init()
{
    // Without a storage folder, Profiles.ini is the one in the working folder.
    FPreviousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(FFolder.path()));
    QFile::remove(QStringLiteral("Profiles.ini"));
    // Must come before NewWindow, as the window takes its starting values from these.
    Settings.Reset();
    Options.Reset();
    FMessages.clear();
    FQuestions.clear();
    SetMessageSink([this](TMessageKind, const QString& Text) { FMessages.append(Text); });
    SetPromptAnswers({[this](const QString& Label, const QString&) {
                          FQuestions.append(Label);
                          return std::optional<QString>(FTextAnswer);
                      },
                      [this](const QString& Question) {
                          FQuestions.append(Question);
                          return FYes;
                      }});
    NewWindow();
}

void tst_uProfilesMenu::cleanup()
{
    // The window goes first, while the hooks and the temporary folder are still in place for
    // anything it does on closing. The hooks refer to this object and are taken out next.
    FForm.reset();
    SetPromptAnswers({});
    SetMessageSink({});
    QDir::setCurrent(FPreviousFolder);
}

void tst_uProfilesMenu::SaveAsProfile_StoresEveryParameterAndListsIt()
{
    W<QSpinBox>("SpinEdit_PasswordLength")->setValue(17);
    W<QCheckBox>("CB_UseDigits")->setChecked(false);
    W<QLineEdit>("Edit_PasswordRules")->setText(QStringLiteral("required: [#]; allowed: lower"));
    // The blanks around the name are dropped on saving. In the menu its ampersand is doubled, as
    // Qt would take a single one for a shortcut mark.
    FTextAnswer = QStringLiteral(" Bank & Card ");
    W<QAction>("ActionSaveProfile")->trigger();
    // The question says what the profile will hold: here the rules, which replace the classes.
    QCOMPARE(FQuestions, QStringList{"The profile will hold: 17 characters (by the rules \"required: [#]; "
                                     "allowed: lower\", no look-alikes).\n\nName of the profile:"});
    QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.join(u'\n')));
    const QByteArray Saved = ReadProfiles();
    // The class switches are stored as the boxes stand, digits off and lower letters on, although
    // the rules override them.
    QVERIFY2(Saved.startsWith("[Bank & Card]\r\nGeneratorType=1\r\nPasswordLength=17\r\nNumberOfPasswords=5\r\n"
                              "PasswordRules=required: [#]; allowed: lower\r\nPasswordSite=\r\n"
                              "UseLowerLetters=1\r\nUseUpperLetters=1\r\nUseDigits=0\r\nUseSymbols=0\r\nEveryClass=0\r\n"),
             Saved.constData());
    QVERIFY(Saved.endsWith("AddRandomDigitAndSymbol=0\r\nExcludedCharacters=\r\n"));
    QCOMPARE(ProfileItems(), QStringList{"&1 Bank && Card"});
}

void tst_uProfilesMenu::SaveAsProfile_ReplacesOnlyWhenConfirmed()
{
    const QByteArray Before = "[Bank]\r\nPasswordLength=30\r\n";
    WriteProfiles(Before);
    // Names match whatever their case: "BANK" finds "Bank", and the question shows the stored
    // spelling.
    FTextAnswer = QStringLiteral("BANK");
    FYes = false;
    W<QAction>("ActionSaveProfile")->trigger();
    // The question about replacing follows the one for the name, hence the last entry.
    QCOMPARE(FQuestions.last(), QStringLiteral("A profile named \"Bank\" exists already. Replace it?"));
    QCOMPARE(ReadProfiles(), Before);
    FYes = true;
    W<QAction>("ActionSaveProfile")->trigger();
    // 10 is the length the window has after the reset, in place of the 30 in the file. The stored
    // spelling of the name stays.
    QVERIFY(ReadProfiles().startsWith("[Bank]\r\nPasswordLength=10\r\n"));
}

void tst_uProfilesMenu::ProfileItem_LaysTheProfileOverTheSavedSettings()
{
    WriteProfiles("[Card PIN]\r\nNumberOfPasswords=3\r\nPasswordRules=allowed: digit; minlength: 4; maxlength: 4\r\n");
    // Set before the window is built. The profile has no length of its own, so this 12 is what it
    // falls back on.
    Settings.PasswordLength = 12;
    NewWindow();
    QCOMPARE(ProfileItems(), QStringList{"&1 Card PIN"});
    // What the window shows now does not count: a key the profile lacks keeps the saved value.
    W<QSpinBox>("SpinEdit_PasswordLength")->setValue(30);
    QMenu* Menu = W<QMenu>("MI_Profiles");
    // Unlike exec, popup returns at once, so the test can go on to press the key 1 that the item's
    // "&1" stands for.
    Menu->popup(FForm->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(Menu->isVisible());
    QTest::keyClick(Menu, Qt::Key_1);
    QTRY_COMPARE(W<QLineEdit>("Edit_PasswordRules")->text(),
                 QStringLiteral("allowed: digit; minlength: 4; maxlength: 4"));
    // The length the profile's rules hold it to is the one shown; the saved one is the chosen length.
    QCOMPARE(W<QSpinBox>("SpinEdit_PasswordLength")->value(), 4);
    QCOMPARE(W<QSpinBox>("SpinEdit_NumberOfPasswords")->value(), 3);
    W<QAction>("ActionGenerate")->trigger();
    // Two lines ending in a line break and a last one without: three passwords of four digits
    // each.
    QVERIFY2(QRegularExpression("^(\\d{4}\n){2}\\d{4}$")
                 .match(W<QWidget>("Memo_Passwords")->property("plainText").toString())
                 .hasMatch(),
             qPrintable(W<QWidget>("Memo_Passwords")->property("plainText").toString()));
    // Without rules the chosen length returns: 12, neither the 4 the rules forced nor the 30 typed
    // before.
    W<QLineEdit>("Edit_PasswordRules")->clear();
    QCOMPARE(W<QSpinBox>("SpinEdit_PasswordLength")->value(), 12);
}

void tst_uProfilesMenu::ManageProfiles_RenameShowsInTheMenu()
{
    WriteProfiles("[Old]\r\nPasswordLength=8\r\n");
    NewWindow();
    FTextAnswer = QStringLiteral("New");
    // The dialog is modal: it is worked from inside its own event loop.
    QTimer::singleShot(0, this, [] {
        auto* Dialog = qobject_cast<TFormProfiles*>(QApplication::activeModalWidget());
        if (!Dialog)
            return;
        // No row is selected first, so "Old" must already be the current one. The new name comes
        // from FTextAnswer.
        Dialog->findChild<QPushButton*>(QStringLiteral("BB_Rename"))->click();
        Dialog->accept();
    });
    W<QAction>("ActionManageProfiles")->trigger();
    QCOMPARE(FQuestions, QStringList{"New name of the profile \"Old\":"});
    QCOMPARE(ProfileItems(), QStringList{"&1 New"});
    QCOMPARE(ReadProfiles(), QByteArray("[New]\r\nPasswordLength=8\r\n"));
}

void tst_uProfilesMenu::Rules_DecideCharactersStrengthAndGeneration()
{
    const QList<const char*> Overridden{"CB_UseLowerLetters",        "CB_UseUpperLetters", "CB_UseDigits",
                                        "CB_DoubleDigitProbability", "CB_UseCustomChars",  "Edit_CustomChars",
                                        "CB_UseCustomFormat",        "CB_CustomFormat"};
    for (const char* Name : Overridden)
        QVERIFY2(W<QWidget>(Name)->isEnabled(), Name);
    // Two characters, both required, length clamped to 10: 2^10 - 2 passwords.
    W<QCheckBox>("CB_UseCustomFormat")->setChecked(true);
    // Typed key by key, so the field passes through unfinished rules on the way. The controls are
    // checked right after, without waiting.
    QTest::keyClicks(W<QLineEdit>("Edit_PasswordRules"),
                     QStringLiteral("allowed: [xy]; required: [x]; required: [y]; maxlength: 10"));
    for (const char* Name : Overridden)
        QVERIFY2(!W<QWidget>(Name)->isEnabled(), Name);
    // The chosen 16 is above the maximum, so the passwords must come out 10 long.
    W<QSpinBox>("SpinEdit_PasswordLength")->setValue(16);
    W<QAction>("ActionGenerate")->trigger();
    const QStringList Lines = FForm->PasswordLines();
    QCOMPARE(Lines.size(), 5);
    for (const QString& Line : Lines)
        QVERIFY2(QRegularExpression("^(?=.*x)(?=.*y)[xy]{10}$").match(Line).hasMatch(), qPrintable(Line));
    QLabel* Strength = W<QLabel>("Label_Strength");
    // log2(1022) is about 9.997 and is shown rounded down to 9. The leading space keeps a figure
    // such as 19 from matching. The figure may arrive late, hence the waiting check.
    QTRY_VERIFY2(Strength->text().contains(QStringLiteral(" 9 bits")), qPrintable(Strength->text()));
    W<QLineEdit>("Edit_PasswordRules")->clear();
    for (const char* Name : Overridden)
        QVERIFY2(W<QWidget>(Name)->isEnabled(), Name);
}

void tst_uProfilesMenu::Rules_AreKeptInTheOptions()
{
    W<QLineEdit>("Edit_PasswordRules")->setText(QStringLiteral("minlength: 14; required: digit;"));
    // Rules are kept as typed, down to the final semicolon, and the next window can get them from
    // nowhere but the options.
    FForm->SaveToSettings();
    QCOMPARE(Options.Generation.PasswordRules, QStringLiteral("minlength: 14; required: digit;"));
    NewWindow();
    QCOMPARE(W<QLineEdit>("Edit_PasswordRules")->text(), QStringLiteral("minlength: 14; required: digit;"));
}

void tst_uProfilesMenu::Rules_NobodyCanMeetAreRefused()
{
    // Generates without rules first, so there are earlier passwords that the refused attempt must
    // leave in place.
    W<QAction>("ActionGenerate")->trigger();
    const QStringList Before = FForm->PasswordLines();
    // Two separate requirements need two characters, but the maximum brings the length down to 1.
    W<QLineEdit>("Edit_PasswordRules")->setText(QStringLiteral("required: [a]; required: [b]; maxlength: 1"));
    W<QAction>("ActionGenerate")->trigger();
    QCOMPARE(FMessages, QStringList{"The required character classes of the password rules cannot all appear in a "
                                    "password of length 1."});
    QCOMPARE(FForm->PasswordLines(), Before);
    QTRY_COMPARE(W<QLabel>("Label_Strength")->text(), QStringLiteral("Strength: unknown"));
}

QTEST_MAIN(tst_uProfilesMenu)
#include "tst_uProfilesMenu.moc"
