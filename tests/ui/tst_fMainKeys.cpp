// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard on the real main window: the list's shortcuts win wherever the focus is, Tab
// leaves the list, pasted line breaks never reach a one-line field or Settings. Run on the
// offscreen platform and, for the X11 key bindings, on a private X server with keys from xdotool.
#include "generator/uWordLists.h"
#include "storage/uSettings.h"
#include "ui/fMain.h"
#include "ui/uMessages.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

// Each test works on a new main window that init builds and cleanup destroys, so no focus, text or
// undo history passes from one row to the next. A test fills the password list, puts the focus in
// place with FocusOn, sends keys, and then compares the list, the field and the focus. The helpers
// end the whole program through qFatal when a control is missing or refuses the focus, because
// such a failure makes every later comparison meaningless.
class tst_fMainKeys : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TFormMain> FForm;

    QWidget* Control(const QString& Name) const
    {
        auto* Found = FForm->findChild<QWidget*>(Name);
        if (!Found)
            qFatal("no component %s", qPrintable(Name));
        return Found;
    }
    QPlainTextEdit* Memo() const { return FForm->findChild<QPlainTextEdit*>(QStringLiteral("Memo_Passwords")); }
    // The control's own text field: the line edit inside a spin box or an editable combo box.
    static QLineEdit* TextField(QWidget* Widget)
    {
        auto* Edit = qobject_cast<QLineEdit*>(Widget);
        // Gives null when the control holds no line edit, so ListShortcutsWinEverywhere checks the
        // result before each use.
        return Edit ? Edit : Widget->findChild<QLineEdit*>();
    }
    // Focuses the control of Name, showing its page first.
    QWidget* FocusOn(const QString& Name)
    {
        QWidget* Widget = Control(Name);
        auto* Pages = FForm->findChild<QTabWidget*>(QStringLiteral("PageControl_Parameters"));
        // A control on a hidden page cannot take the focus, so its page comes to the front first.
        // A control outside the pages, such as the password list, leaves the current page as it
        // is.
        for (int Page = 0; Page < Pages->count(); ++Page)
            if (Pages->widget(Page)->isAncestorOf(Widget))
                Pages->setCurrentIndex(Page);
        Widget->setFocus();
        QWidget* Focused = QApplication::focusWidget();
        // The focus may land on a child of the control, such as the line edit inside it. That
        // child is returned, so a caller can later check that exactly the same widget still has
        // the focus.
        if (!Focused || (Focused != Widget && !Widget->isAncestorOf(Focused)))
            qFatal("%s takes no focus", qPrintable(Name));
        return Focused;
    }
    // Presses Key with Ctrl as the platform would deliver it: through xdotool on X11.
    static void PressCtrl(char Key)
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            // execute waits only for xdotool to end. The key itself arrives later through the
            // event loop, so callers must wait for its effect with the QTRY macros.
            const int Status =
                QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                                                              QStringLiteral("ctrl+") + QChar::fromLatin1(Key)});
            if (Status != 0)
                qFatal("xdotool failed");
        } else {
            QTest::keyClick(QApplication::focusWidget(), Key, Qt::ControlModifier);
        }
    }

private slots:
    void initTestCase()
    {
        // A skip here skips every test of the class.
        if (QGuiApplication::platformName() == QLatin1String("xcb") &&
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        SetMessageSink([](TMessageKind, const QString& Text) { qFatal("unexpected message: %s", qPrintable(Text)); });
    }
    void init()
    {
        // The reset and the word list folder come before the window is built, so whatever it reads
        // while being made is already the default or the fixture.
        Settings.Reset();
        SetWordListFolder(QStringLiteral(VORNAK_FIXTURES_DIR "/ui/Words/"));
        FForm = std::make_unique<TFormMain>();
        FForm->show();
        FForm->activateWindow();
        // QApplication::focusWidget gives null while no window is active, so the tests cannot
        // start earlier.
        QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
    }
    void cleanup() { FForm.reset(); }
    void cleanupTestCase()
    {
        SetWordListFolder(QString());
        SetMessageSink(nullptr);
    }

    void ListShortcutsWinEverywhere_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<char>("Key");
        QTest::addColumn<QString>("Expected");
        const char* Controls[] = {"Edit_CustomChars",           "CB_CustomFormat",    "SpinEdit_PasswordLength",
                                  "SpinEdit_NumberOfPasswords", "Edit_WordDelimiter", "ComboBox_WordListName",
                                  "SpinEdit_NumWords",          "ComboBox_WordCase",  "Memo_Passwords"};
        // An empty Expected marks random case, whose result cannot be known beforehand. Nine
        // controls with three keys each give 27 rows.
        const struct
        {
            char Key;
            const char* Expected;
        } Keys[] = {{'u', "ÄBC\nXYZ1"}, {'l', "äbc\nxyz1"}, {'r', ""}};
        for (const char* Name : Controls)
            for (const auto& Key : Keys)
                QTest::addRow("%s, Ctrl+%c", Name, Key.Key)
                    << QString::fromLatin1(Name) << Key.Key << QString::fromUtf8(Key.Expected);
    }
    void ListShortcutsWinEverywhere()
    {
        QFETCH(QString, Name);
        QFETCH(char, Key);
        QFETCH(QString, Expected);
        const QString List = QStringLiteral("äBc\nxYz1");
        Memo()->setPlainText(List);
        QWidget* Focused = FocusOn(Name);
        QLineEdit* Field = TextField(Control(Name));
        // The extra character and the cursor behind it give a field's own editing keys something
        // to delete. On X11, for one, Ctrl+U clears a line edit. The text is read back afterwards
        // as the value that must survive.
        if (Field)
            Field->setText(Field->text() + QStringLiteral("7"));
        const QString FieldText = Field ? Field->text() : QString();
        if (Field)
            Field->setCursorPosition(int(FieldText.size()));

        PressCtrl(Key);
        if (Expected.isEmpty()) // random case: the same letters, and the list was redone
            QTRY_VERIFY(Memo()->document()->availableUndoSteps() > 1);
        else
            QTRY_COMPARE(Memo()->toPlainText(), Expected);
        QCOMPARE(Memo()->toPlainText().toLower(), List.toLower());
        QCOMPARE(QApplication::focusWidget(), Focused);
        if (Field)
            QCOMPARE(Field->text(), FieldText);
    }

    void TabLeavesTheList_data()
    {
        QTest::addColumn<bool>("Backwards");
        QTest::newRow("Tab") << false;
        QTest::newRow("Shift+Tab") << true;
    }
    void TabLeavesTheList()
    {
        QFETCH(bool, Backwards);
        Memo()->setPlainText(QStringLiteral("abc"));
        FocusOn(QStringLiteral("Memo_Passwords"));
        // By default a plain text edit takes Tab as a character, which would show up as a change
        // to "abc".
        QTest::keyClick(Memo(), Qt::Key_Tab, Backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(!Memo()->hasFocus());
        QCOMPARE(Memo()->toPlainText(), QStringLiteral("abc"));
    }

    void PastedLineBreaksNeverReachSettings_data()
    {
        QTest::addColumn<QString>("Name");
        for (const char* Name : {"Edit_CustomChars", "CB_CustomFormat", "Edit_WordDelimiter", "ComboBox_WordListName"})
            QTest::newRow(Name) << QString::fromLatin1(Name);
    }
    void PastedLineBreaksNeverReachSettings()
    {
        QFETCH(QString, Name);
        QLineEdit* Field = TextField(Control(Name));
        Field->clear();
        FocusOn(Name);
        // Holds a line feed, a carriage return and a Unicode line separator. What follows the
        // first break looks like a settings entry of its own, so a break that survived could set
        // the length to 3. All three must vanish without a space in their place.
        QGuiApplication::clipboard()->setText(QStringLiteral("ab\nPasswordLength=3\r\u2028"));
        QTest::keyClick(Field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Field->text(), QStringLiteral("abPasswordLength=3"));
        FForm->SaveToSettings();
        const QString Stored[] = {Settings.CustomChars, Settings.CustomFormat, Settings.WordDelimiter,
                                  Settings.WordListName};
        // Each row fills one of these four settings, so finding the text in any of them is enough.
        QVERIFY(std::find(std::begin(Stored), std::end(Stored), QStringLiteral("abPasswordLength=3")) !=
                std::end(Stored));
        // 10 is the length after Settings.Reset, so the pasted 3 had no effect.
        QCOMPARE(Settings.PasswordLength, 10);
    }
};

QTEST_MAIN(tst_fMainKeys)
#include "tst_fMainKeys.moc"
