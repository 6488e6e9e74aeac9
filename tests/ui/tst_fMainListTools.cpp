// SPDX-License-Identifier: GPL-3.0-or-later
// The list tools and the dialogs on the real main window (offscreen): uniqueness messages, case
// conversion with undo, Select All by focused control, saving (where the Save dialog opens, and
// Qt's shared dialog state left as it was), and the About and Settings actions.
#include "storage/uOptions.h"
#include "storage/uSettings.h"
#include "support/TestFiles.h"
#include "ui/fAbout.h"
#include "ui/fMain.h"
#include "ui/fSettings.h"
#include "ui/uMessages.h"
#include "ui/uPasswordMemo.h"
#include "ui/uQtDialogSettings.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

// Drives a real TFormMain through its named actions and reads the results back from its widgets,
// the clipboard, the disk and the messages it sends. A message sink set up once for the class
// appends to FMessages, while init and cleanup give each test its own window and temporary folder.
// Actions that open a modal dialog do not return until it closes, so a test queues the answer on a
// zero timer first and only then triggers the action. The global Settings are reset before each
// test, but Options are not, so a test that changes them has to tidy up itself.
class tst_fMainListTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void CheckUniqueness_data();
    void CheckUniqueness();
    void CaseConversionIsOneUndoableEdit_data();
    void CaseConversionIsOneUndoableEdit();
    void RandomCaseKeepsLettersAndLayout();
    void SelectAllByFocusedControl_data();
    void SelectAllByFocusedControl();
    void CtrlAInWordCaseListDoesNothing();
    void SavedFileByteForByte_data();
    void SavedFileByteForByte();
    void SaveAddsExtensionAndRemembersName();
    void FailedSaveKeepsFileAndListAndShowsError();
    void SaveCancelledWritesNothing();
    void SaveDialogOpensInDocumentsThenWhereTheLastListWent_data();
    void SaveDialogOpensInDocumentsThenWhereTheLastListWent();
    void AboutIsNotModalAndComesBack();
    void SettingsIsModal();
    void CopiedPasswordsAreMarkedSecret();
    void CopyTakesTheSelectionOrTheCursorLine_data();
    void CopyTakesTheSelectionOrTheCursorLine();

private:
    struct TMessage
    {
        // Kept beside the text so that a test can tell a warning from an information or an error
        // with similar wording.
        TMessageKind Kind;
        QString Text;
    };
    // Looks a control up by its object name, so renaming one in the window breaks the tests at run
    // time, not at compile time.
    template <typename T> T* W(const char* Name) const { return FindComponent<T>(*FForm, Name); }
    QPlainTextEdit* Memo() const { return W<QPlainTextEdit>("Memo_Passwords"); }
    void ShowForm()
    {
        // Tests that set the focus or send keys call this first: keyboard focus only takes effect
        // in an active window, and merely being shown is not enough.
        FForm->show();
        QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
    }
    // Answers the next save dialog with FileName (relative to the test folder), or cancels it
    // when FileName is empty; Seen receives the name the dialog offered.
    void AnswerSaveDialog(const QString& FileName, QString* Seen = nullptr)
    {
        // Runs only once an event loop turns, which is the dialog's own loop inside the triggered
        // action. So this helper is called before the trigger, and Seen has to stay valid until
        // the dialog has been answered.
        QTimer::singleShot(0, this, [this, FileName, Seen] {
            QFileDialog* Dialog = FForm->SaveDialog();
            QVERIFY(Dialog->isVisible());
            // Read before anything is selected below, so it is the name the window proposed and
            // not the test's. The line edit is found by the name it has inside Qt's own widget
            // dialog.
            if (Seen)
                *Seen = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            if (FileName.isEmpty()) {
                Dialog->reject();
                return;
            }
            // The folder is set first because FileName is relative: "list.txt" then means the file
            // in this test's temporary folder.
            Dialog->setDirectory(FDir->path());
            Dialog->selectFile(FileName);
            // The dialog asks before replacing an existing file: say yes.
            QTimer::singleShot(0, Dialog, [Dialog] {
                // Queued before accept(), because the question about replacing a file waits in a
                // nested loop that only a pending timer can answer. When no such file exists there
                // is no question, and the timer does nothing.
                if (auto* Question = Dialog->findChild<QMessageBox*>(); Question && Question->isVisible())
                    Question->button(QMessageBox::Yes)->click();
            });
            // QFileDialog::accept is protected; through QDialog it still checks the name as a click would.
            static_cast<QDialog*>(Dialog)->accept();
        });
    }

    // Filled by the sink in the order the messages arrive; init empties it, so sizes and indexes
    // in a test count from that test's start.
    QList<TMessage> FMessages;
    std::unique_ptr<TFormMain> FForm;
    std::unique_ptr<QTemporaryDir> FDir;
};

void tst_fMainListTools::initTestCase()
{
    // The sink captures this, so it must not outlive the test object; cleanupTestCase takes it out
    // again.
    SetMessageSink([this](TMessageKind Kind, const QString& Text) { FMessages.append({Kind, Text}); });
}

void tst_fMainListTools::init()
{
    // Global state survives from one test to the next (SettingsIsModal changes it), so it is reset
    // before the window is built on it.
    Settings.Reset();
    FForm = std::make_unique<TFormMain>();
    // Cleared after the window is made, so neither an earlier test's messages nor any sent during
    // construction are counted.
    FMessages.clear();
    FDir = std::make_unique<QTemporaryDir>();
}

void tst_fMainListTools::cleanup()
{
    // The window goes before the folder, since its save dialog may still be showing that folder.
    FForm.reset();
    FDir.reset();
}

void tst_fMainListTools::cleanupTestCase()
{
    SetMessageSink({});
}

// Empty lines are no passwords here: "a\n\nb\n\n" has several of them and still counts as unique.
// The comparison is case-sensitive, so "Abc" and "abc" differ.
void tst_fMainListTools::CheckUniqueness_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("Unique");
    QTest::addColumn<QString>("Duplicate");
    QTest::newRow("empty list") << "" << true << "";
    QTest::newRow("distinct with empty lines") << "a\n\nb\n\n" << true << "";
    QTest::newRow("case differs") << "Abc\nabc" << true << "";
    // Both values occur twice; the one expected in the message is "b", although "a" is the first
    // to repeat when reading from the top.
    QTest::newRow("a b a b") << "a\nb\na\nb" << false << "b";
    QTest::newRow("trailing line break") << "x\ny\nx\n" << false << "x";
}

void tst_fMainListTools::CheckUniqueness()
{
    QFETCH(QString, Text);
    QFETCH(bool, Unique);
    QFETCH(QString, Duplicate);
    Memo()->setPlainText(Text);
    W<QAction>("ActionCheckUniqueness")->trigger();
    // Exactly one message per run, whichever way the check ends; this also guards the index 0 used
    // below.
    QCOMPARE(FMessages.size(), 1);
    if (Unique) {
        QCOMPARE(FMessages[0].Kind, TMessageKind::Information);
        QCOMPARE(FMessages[0].Text, QStringLiteral("No duplicated passwords have been found."));
    } else {
        QCOMPARE(FMessages[0].Kind, TMessageKind::Warning);
        QCOMPARE(FMessages[0].Text, QStringLiteral("Found at least one duplicated password:\r\n\r\n") + Duplicate);
    }
}

void tst_fMainListTools::CaseConversionIsOneUndoableEdit_data()
{
    QTest::addColumn<QString>("Action");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Expected");
    // The sharp s is expected to stay as it is instead of becoming "SS", so the conversion keeps
    // the length of the text and cursor positions remain meaningful.
    QTest::newRow("upper") << "ActionUpperCase"
                           << "abc \u00e4\u00f6\u00fc 12\nxY\u00df"
                           << "ABC \u00c4\u00d6\u00dc 12\nXY\u00df";
    // The sigma stands before another letter, so its lower case is the ordinary form and not the
    // one used at the end of a word.
    QTest::newRow("lower") << "ActionLowerCase"
                           << "ABC \u00c4\u00d6\u00dc\n\u03a3X"
                           << "abc \u00e4\u00f6\u00fc\n\u03c3x";
    QTest::newRow("trailing break and empty lines kept") << "ActionUpperCase"
                                                         << "a\n\nb\n"
                                                         << "A\n\nB\n";
    QTest::newRow("no-break space kept") << "ActionUpperCase"
                                         << "a\u00a0b"
                                         << "A\u00a0B";
    QTest::newRow("empty") << "ActionLowerCase"
                           << ""
                           << "";
}

void tst_fMainListTools::CaseConversionIsOneUndoableEdit()
{
    QFETCH(QString, Action);
    QFETCH(QString, Text);
    QFETCH(QString, Expected);
    ShowForm();
    Memo()->setPlainText(Text);
    QTextCursor Cursor = Memo()->textCursor();
    // Position 1 for a text, 0 for the empty row, because a cursor cannot be placed beyond the end
    // of the document.
    Cursor.setPosition(std::min<int>(1, Text.size()));
    Memo()->setTextCursor(Cursor);

    W<QAction>(Action.toLatin1().constData())->trigger();
    // The raw text is compared because toPlainText() turns no-break spaces into ordinary ones,
    // which would hide a lost U+00A0. Raw text separates paragraphs with U+2029, so that is mapped
    // back to a line feed first.
    QCOMPARE(Memo()->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'), Expected);
    // Replacing the text must not throw the cursor to the start or the end of the list.
    QCOMPARE(Memo()->textCursor().position(), std::min<int>(1, Text.size()));
    QVERIFY(FMessages.isEmpty());

    // One Ctrl+Z takes the whole conversion back.
    Memo()->setFocus();
    // setPlainText() cleared the undo history, so the conversion is the only thing to take back.
    // If it were made of several edits, one key press would restore only part of the text.
    QTest::keyClick(Memo(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Memo()->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'), Text);
}

void tst_fMainListTools::RandomCaseKeepsLettersAndLayout()
{
    // All letters start in lower case, so lowering the result must give exactly this text again.
    // There are so many of them that a random choice per letter practically cannot come out all
    // upper or all lower, which lets the test demand both.
    const QString Text = QString(QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa 12-#\n")).repeated(5);
    Memo()->setPlainText(Text);
    W<QAction>("ActionRandomCase")->trigger();
    const QString Result = Memo()->toPlainText();
    QCOMPARE(Result.toLower(), Text);
    QVERIFY(Result.contains(u'A'));
    QVERIFY(Result.contains(u'a'));
    QVERIFY(Memo()->document()->isUndoAvailable());
}

// GeneratorType is the number cast to TGeneratorType that brings up the page holding the control.
// EditLike says whether Select All must be enabled while that control has the focus.
void tst_fMainListTools::SelectAllByFocusedControl_data()
{
    QTest::addColumn<QString>("Control");
    QTest::addColumn<int>("GeneratorType");
    QTest::addColumn<bool>("EditLike");
    QTest::newRow("text area") << "Memo_Passwords" << 1 << true;
    QTest::newRow("one-line edit") << "Edit_CustomChars" << 1 << true;
    QTest::newRow("spin edit") << "SpinEdit_PasswordLength" << 1 << true;
    QTest::newRow("spin edit of the words page") << "SpinEdit_NumWords" << 2 << true;
    QTest::newRow("word delimiter edit") << "Edit_WordDelimiter" << 2 << true;
    QTest::newRow("word case list") << "ComboBox_WordCase" << 2 << false;
    // Expected to be disabled even though an editable combo box contains a line edit: being typed
    // into is not enough.
    QTest::newRow("editable combo box") << "CB_CustomFormat" << 1 << false;
    QTest::newRow("check box") << "CB_UseDigits" << 1 << false;
    QTest::newRow("button") << "BB_Generate" << 1 << false;
    QTest::newRow("page control") << "PageControl_Parameters" << 1 << false;
}

void tst_fMainListTools::SelectAllByFocusedControl()
{
    QFETCH(QString, Control);
    QFETCH(int, GeneratorType);
    QFETCH(bool, EditLike);
    Memo()->setPlainText(QStringLiteral("first\nsecond"));
    // The edits get some text so that the later check for a non-empty selection means something;
    // selecting all of an empty edit would prove nothing.
    W<QLineEdit>("Edit_CustomChars")->setText(QStringLiteral("%&/"));
    W<QLineEdit>("Edit_WordDelimiter")->setText(QStringLiteral("--"));
    ShowForm();
    // Must come before setFocus(), since a control on a hidden page cannot take the keyboard
    // focus.
    FForm->SetGeneratorType(TGeneratorType(GeneratorType));
    QWidget* Widget = W<QWidget>(Control.toLatin1().constData());
    Widget->setFocus();
    // A compound control may pass the focus on to an inner widget, so a focused descendant counts
    // as well.
    QVERIFY(Widget->hasFocus() || Widget->isAncestorOf(QApplication::focusWidget()));
    QAction* SelectAll = W<QAction>("ActionSelectAll");
    QCOMPARE(SelectAll->isEnabled(), EditLike);
    if (!EditLike)
        return;
    // Execute selects the whole text of exactly the focused control.
    SelectAll->trigger();
    // Three kinds of control end up here: the text area, a plain line edit, and a spin box, whose
    // text sits in a line edit found among its children.
    if (auto* TextArea = qobject_cast<QPlainTextEdit*>(Widget)) {
        QCOMPARE(TextArea->textCursor().selection().toPlainText(), QStringLiteral("first\nsecond"));
    } else {
        QLineEdit* Edit = qobject_cast<QLineEdit*>(Widget);
        if (!Edit)
            Edit = Widget->findChild<QLineEdit*>();
        QVERIFY(Edit);
        QVERIFY(!Edit->text().isEmpty());
        QCOMPARE(Edit->selectedText(), Edit->text());
        // The text area does hold text, so a missing selection there shows that the action went to
        // the focused control and not to the list.
        QVERIFY(!Memo()->textCursor().hasSelection());
    }
}

void tst_fMainListTools::CtrlAInWordCaseListDoesNothing()
{
    ShowForm();
    FForm->SetGeneratorType(gtWords);
    auto* WordCase = W<QComboBox>("ComboBox_WordCase");
    // A known starting entry: if the key press were taken as a search in the list, the index could
    // move away from 2.
    WordCase->setCurrentIndex(2);
    Memo()->setPlainText(QStringLiteral("abc"));
    WordCase->setFocus();
    QTest::keyClick(WordCase, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(WordCase->currentIndex(), 2);
    QVERIFY(WordCase->hasFocus());
    QVERIFY(!Memo()->textCursor().hasSelection());
    // And with the text area focused, Ctrl+A selects all its text.
    Memo()->setFocus();
    QTest::keyClick(Memo(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(Memo()->textCursor().selectedText(), QStringLiteral("abc"));
}

// Files are expected as UTF-8 without a byte order mark, with CR LF after each line including the
// last. So "a1\nä€" becomes a1 0D 0A C3 A4 E2 82 AC 0D 0A.
void tst_fMainListTools::SavedFileByteForByte_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QByteArray>("Bytes");
    QTest::newRow("empty list, empty file") << "" << QByteArray();
    QTest::newRow("two lines") << "a1\n\u00e4\u20ac" << QByteArray("a1\r\n\xc3\xa4\xe2\x82\xac\r\n");
    // One line, not two: the break that ends the text adds no empty line to the file. Breaks
    // inside the text do, as the next row shows, and the spaces around "y" are kept.
    QTest::newRow("final line break is no line") << "x\n" << QByteArray("x\r\n");
    QTest::newRow("empty lines inside kept") << "x\n\n y " << QByteArray("x\r\n\r\n y \r\n");
}

void tst_fMainListTools::SavedFileByteForByte()
{
    QFETCH(QString, Text);
    QFETCH(QByteArray, Bytes);
    Memo()->setPlainText(Text);
    AnswerSaveDialog(QStringLiteral("list.txt"));
    // Returns only after the dialog has been answered and the file written, so the bytes can be
    // read straight away.
    W<QAction>("ActionSavePasswords")->trigger();
    QVERIFY(FMessages.isEmpty());
    QCOMPARE(ReadTestFile(FDir->filePath(QStringLiteral("list.txt"))), Bytes);
}

void tst_fMainListTools::SaveAddsExtensionAndRemembersName()
{
    Memo()->setPlainText(QStringLiteral("one"));
    AnswerSaveDialog(QStringLiteral("passwords"));
    W<QAction>("ActionSavePasswords")->trigger();
    QVERIFY(QFile::exists(FDir->filePath(QStringLiteral("passwords.txt"))));
    QCOMPARE(FForm->SaveDialog()->nameFilters().size(), 2);
    QVERIFY(FForm->SaveDialog()->nameFilters()[0].startsWith(QStringLiteral("Text files")));
    QVERIFY(FForm->SaveDialog()->nameFilters()[1].startsWith(QStringLiteral("All files")));

    // The second dialog is cancelled; it is opened only to read the name it offers, which includes
    // the extension added to the first answer.
    QString Offered;
    AnswerSaveDialog(QString(), &Offered);
    W<QAction>("ActionSavePasswords")->trigger();
    QCOMPARE(Offered, QStringLiteral("passwords.txt"));
}

void tst_fMainListTools::FailedSaveKeepsFileAndListAndShowsError()
{
#ifdef Q_OS_UNIX
    // The file exists beforehand, so the dialog asks about replacing it and the helper answers
    // yes; the save then fails at the writing, not at the name.
    const QString Name = FDir->filePath(QStringLiteral("list.txt"));
    QFile Old(Name);
    QVERIFY(Old.open(QIODevice::WriteOnly));
    Old.write("old\r\n");
    Old.close();
    Memo()->setPlainText(QStringLiteral("new\nlist"));

    // A full disk, also for root: no file of this process may grow beyond 4 bytes while saving.
    rlimit Saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &Saved), 0);
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    rlimit Small = Saved;
    Small.rlim_cur = 4;
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it leaves
    // the write to fail with an error that the program can report.
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    AnswerSaveDialog(QStringLiteral("list.txt"));
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &Small), 0);
    W<QAction>("ActionSavePasswords")->trigger();
    // Limit and handler are restored before the first check, because a failing check returns from
    // the function at once and would leave the later tests unable to write files.
    setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, OldHandler);

    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages[0].Kind, TMessageKind::Error);
    // The error names the full path of the file, then a colon and the reason; the reason depends
    // on the system and is not compared.
    QVERIFY2(FMessages[0].Text.startsWith(Name + QStringLiteral(": ")), qPrintable(FMessages[0].Text));
    QVERIFY(Old.open(QIODevice::ReadOnly));
    QCOMPARE(Old.readAll(), QByteArray("old\r\n"));
    // The old file must be the only one in the folder: a partly written temporary file left beside
    // it would expose passwords and fail here.
    QCOMPARE(QDir(FDir->path()).entryList(QDir::Files), QStringList{QStringLiteral("list.txt")});
    QCOMPARE(Memo()->toPlainText(), QStringLiteral("new\nlist"));
#else
    QSKIP("The full disk is simulated with a file size limit");
#endif
}

void tst_fMainListTools::SaveCancelledWritesNothing()
{
    Memo()->setPlainText(QStringLiteral("one"));
    AnswerSaveDialog(QString());
    W<QAction>("ActionSavePasswords")->trigger();
    QVERIFY(FMessages.isEmpty());
    QVERIFY(QDir(FDir->path()).isEmpty());
}

namespace {
// Everything of Qt's shared settings (QtProject), with its values.
QMap<QString, QVariant> QtSharedSettings()
{
    QSettings Store(QSettings::UserScope, QStringLiteral("QtProject"));
    QMap<QString, QVariant> Values;
    // Copying all keys with their values lets two snapshots show added and removed entries as well
    // as changed ones.
    for (const QString& Key : Store.allKeys())
        Values.insert(Key, Store.value(Key));
    return Values;
}

// The user's Documents folder: on Windows the shell's; elsewhere a folder of the test that the
// XDG user folders of the test's configuration name, removed with the test's folder.
QString DocumentsFolder(const QTemporaryDir& Dir)
{
#ifdef Q_OS_WIN
    Q_UNUSED(Dir);
#else
    // Created for real, since a dialog can only open in a folder that exists.
    QDir().mkpath(Dir.filePath(QStringLiteral("Documents")));
    // QStandardPaths reads the Documents folder from this file on systems with XDG user folders.
    // The path is quoted, as the format asks, and encoded the way file names are.
    WriteTestFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      QLatin1String("/user-dirs.dirs"),
                  "XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(Dir.filePath(QStringLiteral("Documents"))) + "\"\n");
#endif
    // Brought into the same absolute form as the dialog's directory, so that the two can be
    // compared as strings.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).absolutePath();
}
} // namespace

void tst_fMainListTools::SaveDialogOpensInDocumentsThenWhereTheLastListWent_data()
{
    QTest::addColumn<bool>("OtherProgramState");
    QTest::newRow("nothing of Qt's before, nothing after") << false;
    QTest::newRow("another program's dialog state kept") << true;
}

// The Save dialog opens neither in the current folder (the program folder, from the Start menu)
// nor where Qt's shared state says, but in Documents, then where the user saved last, also in the
// next window; and the dialogs leave Qt's shared state, which names that folder, as it was.
void tst_fMainListTools::SaveDialogOpensInDocumentsThenWhereTheLastListWent()
{
    QFETCH(bool, OtherProgramState);
    const TQtDialogSettingsKeeper TestLeavesNothing;
    if (OtherProgramState) {
        // The inner scope destroys the store and so writes the values out before the snapshot is
        // taken. The planted folder would show up in Opened if the dialog followed Qt's shared
        // state.
        QSettings Store(QSettings::UserScope, QStringLiteral("QtProject"));
        Store.setValue(QStringLiteral("FileDialog/lastVisited"), QStringLiteral("file:///elsewhere"));
        Store.setValue(QStringLiteral("FileDialog/viewMode"), QStringLiteral("Detail"));
    }
    const QMap<QString, QVariant> Before = QtSharedSettings();
    const QString Documents = DocumentsFolder(*FDir);
    // With no remembered folder the window has to fall back to Documents; init does not reset
    // Options, so an earlier test could have left one.
    Options.SaveFolder.clear();
    Memo()->setPlainText(QStringLiteral("one"));
    QString Opened;
    // Queued before the helper's timer and therefore run before it. In the other order the
    // helper's setDirectory() would already have replaced the folder to be checked.
    QTimer::singleShot(0, this, [this, &Opened] { Opened = FForm->SaveDialog()->directory().absolutePath(); });
    AnswerSaveDialog(QStringLiteral("list.txt"));
    W<QAction>("ActionSavePasswords")->trigger();
    QCOMPARE(Opened, Documents);
    QVERIFY(QFile::exists(FDir->filePath(QStringLiteral("list.txt"))));
    // The option holds the path with the system's own separators, while QDir uses forward slashes,
    // so it is converted before comparing.
    QCOMPARE(QDir::fromNativeSeparators(Options.SaveFolder), QDir(FDir->path()).absolutePath());

    // The new window is built first, then the old one is destroyed by the assignment. The
    // comparison has to follow that, because QFileDialog writes its shared state when it is
    // destroyed.
    FForm = std::make_unique<TFormMain>();
    QCOMPARE(QtSharedSettings(), Before);
    Opened.clear();
    QTimer::singleShot(0, this, [this, &Opened] { Opened = FForm->SaveDialog()->directory().absolutePath(); });
    AnswerSaveDialog(QString());
    W<QAction>("ActionSavePasswords")->trigger();
    QCOMPARE(Opened, QDir(FDir->path()).absolutePath());
    // Destroyed here and not left to cleanup, so that whatever the second dialog writes on its way
    // out is covered by the last comparison. The reset in cleanup then finds nothing to do.
    FForm.reset();
    QCOMPARE(QtSharedSettings(), Before);
    Options.SaveFolder.clear();
#ifndef Q_OS_WIN
    // Otherwise later tests would be told of a Documents folder that vanishes with this test's
    // temporary folder.
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  QLatin1String("/user-dirs.dirs"));
#endif
}

void tst_fMainListTools::AboutIsNotModalAndComesBack()
{
    ShowForm();
    // Made when first asked for, not before.
    QVERIFY(!FForm->findChild<TFormAbout*>());
    W<QAction>("ActionAbout")->trigger();
    auto* About = FForm->findChild<TFormAbout*>();
    QVERIFY(About);
    QVERIFY(QTest::qWaitForWindowExposed(About));
    QVERIFY(!About->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // The main window stays usable while About is open.
    W<QAction>("ActionCheckUniqueness")->trigger();
    // The message proves that the action really ran while About was open; a modal window would
    // have kept the main one from being used.
    QCOMPARE(FMessages.size(), 1);
    FForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
    W<QAction>("ActionAbout")->trigger();
    // Waits on the pointer from the first call, so it is the same window that must come to the
    // front, not a second one.
    QVERIFY(QTest::qWaitForWindowActive(About));
}

void tst_fMainListTools::SettingsIsModal()
{
    // Set so that the last check can tell whether cancelling the dialog left the settings alone.
    Settings.MainLocation.Remember = true;
    QVERIFY(!FForm->findChild<TFormSettings*>());
    bool WasModal = false;
    // The action blocks until the dialog closes, so this runs inside the dialog's loop and has to
    // reject it, or the test would hang. Capturing by reference works because the locals outlive
    // that loop.
    QTimer::singleShot(0, this, [&] {
        auto* Dialog = FForm->findChild<TFormSettings*>();
        // Only noted here and checked after the action returns; with no dialog found it stays
        // false and the test fails without touching a null pointer.
        WasModal = Dialog && QApplication::activeModalWidget() == Dialog;
        if (Dialog)
            Dialog->reject();
    });
    W<QAction>("ActionSettings")->trigger();
    QVERIFY(WasModal);
    QVERIFY(Settings.MainLocation.Remember);
}

void tst_fMainListTools::CopiedPasswordsAreMarkedSecret()
{
    // Memo() hands out the base class, so this makes sure that the window really uses the memo
    // type that handles the copying.
    QVERIFY(qobject_cast<TPasswordMemo*>(Memo()));
    ShowForm();
    Memo()->setPlainText(QStringLiteral("secret1\nsecret2"));
    Memo()->setFocus();
    Memo()->selectAll();
    QTest::keyClick(Memo(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    // Lines are joined with CR LF on the clipboard, although the document was filled with a bare
    // line feed.
    QCOMPARE(Data->text(), QStringLiteral("secret1\r\nsecret2"));
    // This format is the hint by which clipboard managers such as KDE's recognise a password and
    // keep it out of their history.
    QCOMPARE(Data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
}

void tst_fMainListTools::CopyTakesTheSelectionOrTheCursorLine_data()
{
    QTest::addColumn<QString>("Action");
    // The cursor's place or selection as two positions in "first\nsecond\nthird".
    QTest::addColumn<int>("Anchor");
    QTest::addColumn<int>("Position");
    QTest::addColumn<QString>("Copied");
    QTest::newRow("cursor on the first line") << "ActionCopyPasswords" << 0 << 0 << "first";
    // "first" takes positions 0 to 4 and its break 5, so "second" starts at 6 and position 9 lies
    // after "sec". The selection from 3 to 9 is therefore "st", a break and "sec".
    QTest::newRow("cursor inside the second line") << "ActionCopyPasswords" << 9 << 9 << "second";
    QTest::newRow("cursor at the end of the list") << "ActionCopyPasswords" << 18 << 18 << "third";
    QTest::newRow("a selection across lines") << "ActionCopyPasswords" << 3 << 9 << "st\r\nsec";
    // Copy all gives the whole list whatever the cursor or selection is, as this row and the next
    // one show.
    QTest::newRow("copy all, cursor on a line") << "ActionCopyAllPasswords" << 9 << 9 << "first\r\nsecond\r\nthird";
    QTest::newRow("copy all, a selection") << "ActionCopyAllPasswords" << 3 << 9 << "first\r\nsecond\r\nthird";
}

void tst_fMainListTools::CopyTakesTheSelectionOrTheCursorLine()
{
    QFETCH(QString, Action);
    QFETCH(int, Anchor);
    QFETCH(int, Position);
    QFETCH(QString, Copied);
    ShowForm();
    Memo()->setPlainText(QStringLiteral("first\nsecond\nthird"));
    QTextCursor Cursor = Memo()->textCursor();
    Cursor.setPosition(Anchor);
    // Keeping the anchor turns the move into a selection; with equal positions it stays a plain
    // cursor, and the copy falls back to the whole line.
    Cursor.setPosition(Position, QTextCursor::KeepAnchor);
    Memo()->setTextCursor(Cursor);
    // Replaces what the previous row copied with an unmarked text, so an action that copies
    // nothing cannot pass on old contents.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    W<QAction>(Action.toLatin1().constData())->trigger();
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(Data->text(), Copied);
    QCOMPARE(Data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
}

// The class is declared in a .cpp file, so the generated meta-object code has to be included below
// for Qt Test to find the slots.
QTEST_MAIN(tst_fMainListTools)
#include "tst_fMainListTools.moc"
