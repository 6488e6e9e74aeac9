// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fProfiles.h"

#include "ui/uMessages.h"
#include "ui/uPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Each profile holds a different key, so a mix-up of their contents would show. The tests compare
// the file byte for byte, including the CRLF line ends and the blank line between sections.
const QByteArray ThreeProfiles =
    "[Bank]\r\nPasswordLength=20\r\n\r\n[Mail]\r\nUseDigits=0\r\n\r\n[Büro]\r\nPasswordRules=x\r\n";

// Reads from the working folder, which init() has set. A file that cannot be opened gives an empty
// array, which matches none of the expected contents.
QByteArray ReadProfiles()
{
    QFile File(QStringLiteral("Profiles.ini"));
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}
} // namespace

// Runs the profiles window on a real Profiles.ini in a temporary folder. Messages and prompts are
// replaced by callbacks that record what was said and give prepared answers, so no dialog waits
// for a user. Tests then compare the list, the file and the number of change notifications.
class tst_fProfiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void ListsTheFile();
    void RenamesByKeyboard();
    void RefusesNamesThatWouldLoseAProfile_data();
    void RefusesNamesThatWouldLoseAProfile();
    void DeletesOnlyWhenConfirmed();

private:
    QListWidget* List() const { return FForm->findChild<QListWidget*>(QStringLiteral("ListBox_Profiles")); }
    QStringList Listed() const
    {
        QStringList Names;
        for (int Row = 0; Row < List()->count(); ++Row)
            Names.append(List()->item(Row)->text());
        return Names;
    }
    // Waits until the window is active, not just visible, since keyboard focus and Alt shortcuts
    // depend on it.
    void Show()
    {
        FForm->show();
        FForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
    }

    // Shared by all tests of the run; init() writes Profiles.ini anew each time, so changes do not
    // carry over.
    QTemporaryDir FFolder;
    QString FPreviousFolder;
    std::unique_ptr<TFormProfiles> FForm;
    QStringList FMessages;
    QStringList FQuestions;
    // init() leaves this and FYes alone, so a test sets the answer it needs before it causes the
    // question.
    QString FTextAnswer;
    bool FYes = false;
    int FChanges = 0;
};

void tst_fProfiles::init()
{
    // The storage folder is not set up here, so Profiles.ini is read in the working folder.
    FPreviousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(FFolder.path()));
    QFile File(QStringLiteral("Profiles.ini"));
    QVERIFY(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    File.write(ThreeProfiles);
    // Closing writes out the buffered bytes before the form reads the file.
    File.close();
    FMessages.clear();
    FQuestions.clear();
    FChanges = 0;
    SetMessageSink([this](TMessageKind, const QString& Text) { FMessages.append(Text); });
    // The callbacks look up FTextAnswer and FYes when a question is asked, so a test can still
    // change the answers after init().
    SetPromptAnswers({[this](const QString& Label, const QString&) {
                          FQuestions.append(Label);
                          return std::optional<QString>(FTextAnswer);
                      },
                      [this](const QString& Question) {
                          FQuestions.append(Question);
                          return FYes;
                      }});
    FForm = std::make_unique<TFormProfiles>();
    // Set after construction, so FChanges counts only what happens once the form exists.
    FForm->OnProfilesChanged = [this] { ++FChanges; };
}

void tst_fProfiles::cleanup()
{
    FForm.reset();
    SetPromptAnswers({});
    SetMessageSink({});
    QDir::setCurrent(FPreviousFolder);
}

void tst_fProfiles::ListsTheFile()
{
    Show();
    QCOMPARE(Listed(), QStringList({"Bank", "Mail", "Büro"}));
    // The first row is selected and the list has the focus; RenamesByKeyboard builds on this when
    // a single Down key takes it to "Mail".
    QCOMPARE(List()->currentRow(), 0);
    QVERIFY(List()->hasFocus());
}

void tst_fProfiles::RenamesByKeyboard()
{
    Show();
    QTest::keyClick(List(), Qt::Key_Down);
    // The blanks around the name must be trimmed: the list and the file are expected to hold
    // "Post".
    FTextAnswer = QStringLiteral("  Post  ");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    // A mnemonic clicks its button a moment later, as a mouse click would show.
    QTRY_COMPARE(FQuestions, QStringList{"New name of the profile \"Mail\":"});
    QCOMPARE(Listed(), QStringList({"Bank", "Post", "Büro"}));
    QCOMPARE(List()->currentItem()->text(), QStringLiteral("Post"));
    // Only the section's header changes; its keys and its place between the others stay.
    QCOMPARE(
        ReadProfiles(),
        QByteArray("[Bank]\r\nPasswordLength=20\r\n\r\n[Post]\r\nUseDigits=0\r\n\r\n[Büro]\r\nPasswordRules=x\r\n"));
    QCOMPARE(FChanges, 1);
    QVERIFY(FMessages.isEmpty());
}

void tst_fProfiles::RefusesNamesThatWouldLoseAProfile_data()
{
    QTest::addColumn<QString>("Answer");
    QTest::addColumn<QString>("Message");
    // Differs from "Bank" only in case, which counts as the same name; the message gives the
    // existing spelling.
    QTest::newRow("another profile's name") << "bank"
                                            << "A profile named \"Bank\" exists already.";
    QTest::newRow("no name") << " "
                             << "A profile needs a name.";
    // A name stands between brackets in the file, so a "]" inside it could be taken for the end of
    // the header.
    QTest::newRow("a closing bracket") << "a]b"
                                       << "A profile name cannot hold \"]\".";
}

void tst_fProfiles::RefusesNamesThatWouldLoseAProfile()
{
    QFETCH(QString, Answer);
    QFETCH(QString, Message);
    Show();
    // Row 1 is "Mail", so "bank" clashes with another profile and not with the one being renamed.
    List()->setCurrentRow(1);
    FTextAnswer = Answer;
    FForm->findChild<QPushButton*>(QStringLiteral("BB_Rename"))->click();
    QCOMPARE(FMessages, QStringList{Message});
    QCOMPARE(ReadProfiles(), ThreeProfiles);
    QCOMPARE(FChanges, 0);
}

void tst_fProfiles::DeletesOnlyWhenConfirmed()
{
    Show();
    List()->setCurrentRow(2);
    FYes = false;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(FQuestions, QStringList{"Delete the profile \"Büro\"?"});
    QCOMPARE(ReadProfiles(), ThreeProfiles);
    FYes = true;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(Listed(), QStringList({"Bank", "Mail"}));
    // The blank line that separated the deleted last section goes with it.
    QCOMPARE(ReadProfiles(), QByteArray("[Bank]\r\nPasswordLength=20\r\n\r\n[Mail]\r\nUseDigits=0\r\n"));
    // One change after two attempts: the refused one must not notify.
    QCOMPARE(FChanges, 1);
    // With nothing left to select, the buttons that need a selection are off.
    List()->clear();
    List()->setCurrentRow(-1);
    QVERIFY(!FForm->findChild<QPushButton*>(QStringLiteral("BB_Delete"))->isEnabled());
}

QTEST_MAIN(tst_fProfiles)
#include "tst_fProfiles.moc"
