// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window on the offscreen platform: generation through the action, the error
// boxes, the coupling rules, the Words page, the exchange with Settings and the Help actions.
#include "base/uBuildConfig.h"
#include "base/uCommandLineHelp.h"
#include "base/uConfig.h"
#include "base/uResourceStrings.h"
#include "base/uTextFile.h"
#include "generator/uWordLists.h"
#include "i18n/uLanguages.h"
#include "i18n/uTranslationKit.h"
#include "storage/uGenerationSettings.h"
#include "storage/uIniFile.h"
#include "storage/uOptions.h"
#include "storage/uSettings.h"
#include "storage/uStorage.h"
#include "support/TestFiles.h"
#include "support/UrlRecorder.h"
#include "ui/fCommandLineHelp.h"
#include "ui/fMain.h"
#include "ui/uFunctions.h"
#include "ui/uMessages.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

// Drives a real TFormMain through its named controls and actions, then compares the password list,
// the messages and the global Settings with what is expected. Before each test or data row, init
// resets Settings, selects the fixture word lists and builds a new window; cleanup destroys it.
// Messages and opened URLs end up in FMessages and FUrls, where the tests read them. Options,
// Languages and the current directory belong to the whole process and are not reset by init, so a
// test that changes them puts them back itself.
class tst_fMain : public QObject
{
    Q_OBJECT

private:
    struct TMessage
    {
        TMessageKind Kind;
        QString Text;
    };
    // Filled by the sink that initTestCase installs, in the order the messages come. A test that
    // triggers actions several times sees the messages add up unless it goes through Generate,
    // which empties the list first.
    QList<TMessage> FMessages;
    // The catalogues of a window built in a language, for the one test.
    std::optional<QTemporaryDir> FCatalogues;
    // Some tests assign a second window to play a restart: Settings outlives the first one. The
    // new window is built before the assignment destroys the old one, so both exist for a moment.
    std::unique_ptr<TFormMain> FForm;
    // Lives as long as the test object, so links and files opened by any test are recorded here;
    // init empties the list between tests.
    TUrlRecorder FUrls{{QStringLiteral("file"), QStringLiteral("https"), QStringLiteral("mailto")}};
    // Canonical, so that it carries its drive on Windows as every folder a user picks does.
    const QString FWordsFolder = QFileInfo(QStringLiteral(VORNAK_FIXTURES_DIR "/ui/Words")).canonicalFilePath() + u'/';

    // A component of the window by its name; a missing one fails the test.
    template <typename T> T* W(const char* Name) const { return FindComponent<T>(*FForm, Name); }
    QStringList Lines() const { return FForm->PasswordLines(); }
    void Generate()
    {
        // Emptied before the run, so that what FMessages holds afterwards was raised by this
        // generation alone.
        FMessages.clear();
        W<QAction>("ActionGenerate")->trigger();
    }
    void ExpectError(const QString& Text)
    {
        // The count comes first because the lines below index entry 0. A failed comparison returns
        // from this helper only; the calling test goes on with its next line.
        QCOMPARE(FMessages.size(), 1);
        QCOMPARE(FMessages[0].Kind, TMessageKind::Error);
        QCOMPARE(FMessages[0].Text, Text);
    }
    void SelectOnlySources(bool Lower, bool Upper, bool Digits, bool Custom, const QString& CustomChars)
    {
        W<QCheckBox>("CB_UseLowerLetters")->setChecked(Lower);
        W<QCheckBox>("CB_UseUpperLetters")->setChecked(Upper);
        W<QCheckBox>("CB_UseDigits")->setChecked(Digits);
        // The text is set before the box, because a change of text ticks or clears the box by
        // itself. With "abc" and Custom false the text ticks it and the next line clears it again;
        // the other way round it would stay ticked.
        W<QLineEdit>("Edit_CustomChars")->setText(CustomChars);
        W<QCheckBox>("CB_UseCustomChars")->setChecked(Custom);
    }

private slots:
    void initTestCase()
    {
        // The sink captures this test object, so it must be taken out before the object goes;
        // cleanupTestCase does that.
        SetMessageSink([this](TMessageKind Kind, const QString& Text) { FMessages.append({Kind, Text}); });
    }
    void init()
    {
        // Settings and the folder come before the window, which takes its values from the one and
        // its word list names from the other while it is built. The messages and URLs are cleared
        // last, so that nothing raised during construction counts for the test.
        Settings.Reset();
        SetWordListFolder(FWordsFolder);
        FForm = std::make_unique<TFormMain>();
        FMessages.clear();
        FUrls.Urls.clear();
    }
    void cleanup()
    {
        // Runs after a failed test too. The window goes first, then the temporary folder with the
        // catalogues it was built from, which is deleted with its QTemporaryDir.
        FForm.reset();
        FCatalogues.reset();
    }
    void cleanupTestCase()
    {
        // Both are settings of the process. The sink in particular holds a pointer to this object
        // and must not outlast it.
        SetWordListFolder(QString());
        SetMessageSink(nullptr);
    }

    void Generate_CharacterSources_data()
    {
        QTest::addColumn<bool>("Lower");
        QTest::addColumn<bool>("Upper");
        QTest::addColumn<bool>("Digits");
        QTest::addColumn<bool>("NoSimilar");
        QTest::addColumn<QString>("Custom");
        QTest::addColumn<QString>("Allowed");
        // The look-alikes i, l, o, I, O, 0 and 1 are missing here, while the capital L stays: 23
        // lower-case letters, 24 capitals and 8 digits, 55 characters in all.
        QTest::newRow("defaults") << true << true << true << true << ""
                                  << "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
        QTest::newRow("lower only, similar allowed") << true << false << false << false << ""
                                                     << "abcdefghijklmnopqrstuvwxyz";
        QTest::newRow("digits without look-alikes") << false << false << true << true << ""
                                                    << "23456789";
        // The look-alike filter is on and yet both characters may be drawn: it thins out the
        // built-in sets, not what the user typed.
        QTest::newRow("custom keeps what the filter drops") << false << false << false << true << "0O"
                                                            << "0O";
        QTest::newRow("custom beside upper") << false << true << false << false << "#"
                                             << "ABCDEFGHIJKLMNOPQRSTUVWXYZ#";
    }
    void Generate_CharacterSources()
    {
        QFETCH(bool, Lower);
        QFETCH(bool, Upper);
        QFETCH(bool, Digits);
        QFETCH(bool, NoSimilar);
        QFETCH(QString, Custom);
        QFETCH(QString, Allowed);
        // The custom box is ticked just for the rows that bring custom characters.
        SelectOnlySources(Lower, Upper, Digits, !Custom.isEmpty(), Custom);
        W<QCheckBox>("CB_NoSimilarChars")->setChecked(NoSimilar);
        // 25 passwords of 40 characters give 1000 draws per row, enough for a character that
        // should have been left out to show up. The test proves that nothing outside Allowed
        // appears, not that each allowed character does.
        W<QSpinBox>("SpinEdit_PasswordLength")->setValue(40);
        W<QSpinBox>("SpinEdit_NumberOfPasswords")->setValue(25);
        Generate();
        QVERIFY(FMessages.isEmpty());
        QCOMPARE(Lines().size(), 25);
        for (const QString& Line : Lines()) {
            QCOMPARE(Line.size(), 40);
            for (QChar Char : Line)
                QVERIFY2(Allowed.contains(Char), qPrintable(Line));
        }
        // A line break after the last password would show as an empty line at the end of the list.
        QVERIFY(!W<QPlainTextEdit>("Memo_Passwords")->toPlainText().endsWith(u'\n'));
    }

    void Generate_KeepsPasswordsThatEndInBlanks()
    {
        // Only the line break after the last password goes: passwords of spaces stay whole.
        SelectOnlySources(false, false, false, true, QStringLiteral(" "));
        // With the space as the only source each password is known in advance, so the text can be
        // compared exactly: four times three spaces and three line breaks, 15 characters. Trimming
        // the end of the text would eat the last password.
        W<QSpinBox>("SpinEdit_PasswordLength")->setValue(3);
        W<QSpinBox>("SpinEdit_NumberOfPasswords")->setValue(4);
        Generate();
        QCOMPARE(Lines(), QStringList(4, QStringLiteral("   ")));
        QCOMPARE(W<QPlainTextEdit>("Memo_Passwords")->toPlainText(), QStringLiteral("   \n   \n   \n   "));
    }

    void Generate_OnePasswordHasNoLineBreak()
    {
        W<QSpinBox>("SpinEdit_NumberOfPasswords")->setValue(1);
        Generate();
        QCOMPARE(Lines().size(), 1);
        QVERIFY(!W<QPlainTextEdit>("Memo_Passwords")->toPlainText().contains(u'\n'));
    }

    void Generate_CustomFormatShapesCharactersOnly()
    {
        // The star takes what the fixed groups leave of the length: 16 - 4 - 4 = 8. The hyphens
        // come on top, so a line is 18 characters long. Setting the text also ticks
        // CB_UseCustomFormat, so the box needs no step of its own.
        W<QSpinBox>("SpinEdit_PasswordLength")->setValue(16);
        W<QComboBox>("CB_CustomFormat")->setEditText(QStringLiteral("4-*-4"));
        Generate();
        const QRegularExpression Shape(QStringLiteral("^[^-]{4}-[^-]{8}-[^-]{4}$"));
        for (const QString& Line : Lines())
            QVERIFY2(Shape.match(Line).hasMatch(), qPrintable(Line));

        // The format stays filled in and ticked while the generator changes to words. The lines
        // must now be two words joined by the delimiter, with no trace of the hyphens or groups.
        FForm->SetGeneratorType(gtWords);
        W<QComboBox>("ComboBox_WordListName")->setEditText(QStringLiteral("basic"));
        W<QSpinBox>("SpinEdit_NumWords")->setValue(2);
        W<QLineEdit>("Edit_WordDelimiter")->setText(QStringLiteral("+"));
        Generate();
        const QRegularExpression Words(QStringLiteral("^(one|two)\\+(one|two)$"));
        for (const QString& Line : Lines())
            QVERIFY2(Words.match(Line).hasMatch(), qPrintable(Line));
    }

    void Generate_F5ShortcutAndButton()
    {
        FForm->show();
        // A shortcut reaches its action only in an active window, so the key has to wait for that.
        QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
        QTest::keyClick(FForm.get(), Qt::Key_F5);
        // Five is the number of passwords after Settings.Reset; the test has not set one yet. The
        // button then gets 2, so its result cannot be mistaken for what F5 left behind.
        QCOMPARE(Lines().size(), 5);
        W<QSpinBox>("SpinEdit_NumberOfPasswords")->setValue(2);
        QTest::mouseClick(W<QPushButton>("BB_Generate"), Qt::LeftButton);
        QCOMPARE(Lines().size(), 2);
        QCOMPARE(W<QPushButton>("BB_Generate")->text(), W<QAction>("ActionGenerate")->text());
    }

    void IconsFollowTheFirstFrame()
    {
        // Left out of the first frame, so that it paints sooner; they must still come.
        const QList<QLineEdit*> Cleared = {W<QLineEdit>("Edit_PasswordRules"), W<QLineEdit>("Edit_ExcludedChars")};
        // Checked before the window is shown: a button already there would mean that the first
        // frame pays for it again.
        for (const QLineEdit* Edit : Cleared)
            QVERIFY(!Edit->isClearButtonEnabled());
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
        // The buttons come from the event loop some time after the first frame, so this polls
        // instead of checking once. The icon checks below do not wait; they count on the loop
        // having run here.
        for (const QLineEdit* Edit : Cleared)
            QTRY_VERIFY(Edit->isClearButtonEnabled());
        QVERIFY(!W<QAction>("ActionGenerate")->icon().isNull());
        QVERIFY(!W<QToolButton>("SpeedButton_SelectWordListFile")->icon().isNull());
        QVERIFY(!QApplication::windowIcon().isNull());
    }

    void Generate_ErrorsLeaveTheListUnchanged_data()
    {
        QTest::addColumn<int>("Page");
        QTest::addColumn<QString>("Custom");
        QTest::addColumn<bool>("UseCustom");
        QTest::addColumn<QString>("WordList");
        QTest::addColumn<QString>("Message");
        // The untranslated text, which is what the window shows because these tests run without a
        // catalogue.
        const QString NoCharacters = sNoPasswordCharacters.DefaultText();
        QTest::newRow("every source off") << 1 << "" << false << "" << NoCharacters;
        // A ticked box with no characters behind it counts as no source, just as characters behind
        // an unticked box do in the next row.
        QTest::newRow("custom ticked but empty") << 1 << "" << true << "" << NoCharacters;
        QTest::newRow("custom text but not ticked") << 1 << "abc" << false << "" << NoCharacters;
        // Blanks name no list: the list of the language is taken, English here, which this folder lacks.
        QTest::newRow("word list name of blanks") << 2 << "" << false << " \t "
                                                  << "Word list file not found: " + FWordsFolder + "English.wordlist";
        QTest::newRow("word list not found") << 2 << "" << false << "nope"
                                             << "Word list file not found: " + FWordsFolder + "nope.wordlist";
        QTest::newRow("word list path not found") << 2 << "" << false << "/no/such/list.txt"
                                                  << "Word list file not found: /no/such/list.txt";
        // This file is found and read but yields no word, hence a message other than the one for a
        // missing file.
        QTest::newRow("word list of header and blanks") << 2 << "" << false << "Empty"
                                                        << "Word list is empty.";
    }
    void Generate_ErrorsLeaveTheListUnchanged()
    {
        QFETCH(int, Page);
        QFETCH(QString, Custom);
        QFETCH(bool, UseCustom);
        QFETCH(QString, WordList);
        QFETCH(QString, Message);
        // Two lines that no generation would produce: if they are still there at the end, the
        // failed run did not touch the list.
        W<QPlainTextEdit>("Memo_Passwords")->setPlainText(QStringLiteral("kept\nas it was"));
        SelectOnlySources(false, false, false, UseCustom, Custom);
        W<QCheckBox>("CB_UseCustomChars")->setChecked(UseCustom);
        W<QComboBox>("ComboBox_WordListName")->setEditText(WordList);
        // Page holds the number of the generator type, 1 for characters and 2 for words, so it can
        // be cast directly.
        FForm->SetGeneratorType(TGeneratorType(Page));
        Generate();
        ExpectError(Message);
        QCOMPARE(W<QPlainTextEdit>("Memo_Passwords")->toPlainText(), QStringLiteral("kept\nas it was"));
        // A run that ends in an error must leave no wait cursor behind and a list that still
        // repaints; otherwise the window would look frozen after the message.
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(W<QPlainTextEdit>("Memo_Passwords")->updatesEnabled());
    }

    // The window of Language, built on the shipped lists and catalogues with a Hebrew one of the
    // tests' own beside them; it speaks English again once built, its texts stay as they were made.
    void MakeWindowInLanguage(const QString& Language)
    {
        const QString Shipped = QStringLiteral(VORNAK_SOURCE_DIR "/data/");
        // A second call within one test replaces the folder by a new, empty one. That matters
        // because QFile::copy refuses to overwrite a file that already exists, so copying into the
        // old folder would fail.
        FCatalogues.emplace();
        for (const QString& Name : QDir(Shipped + "Languages").entryList({"*.po"}))
            QVERIFY(QFile::copy(Shipped + "Languages/" + Name, FCatalogues->filePath(Name)));
        // The catalogue has a header and no translated text. It makes Hebrew a known language for
        // which the shipped folder has no word list.
        QVERIFY(WriteTestFile(FCatalogues->filePath("Vornak.he.po"), "msgid \"\"\nmsgstr \"Language: he\\n\"\n"));
        // Language and word list folder have to be in place before the window is built, since it
        // makes its captions and its list of names then. The fixture folder chosen by init is
        // replaced for the rest of this test.
        Languages.Initialize(FCatalogues->path(), Language, QString());
        SetWordListFolder(Shipped + "Words");
        FForm = std::make_unique<TFormMain>();
        // From here on the process is English again, while the window keeps the captions it was
        // built with. A window built later in the same test, as after a restart, therefore comes
        // up in English.
        RemoveTranslators();
        ResetAllResourceStrings();
        Languages.Initialize(FCatalogues->path(), TLanguages::DefaultCode, QString());
    }

    void WordsPage_WithNoListSavedTheListOfTheLanguage_data()
    {
        QTest::addColumn<QString>("Language");
        QTest::addColumn<QString>("List");
        QTest::addColumn<QString>("Shown");
        QTest::newRow("German") << "de"
                                << "German"
                                << "Deutsch (Standard)";
        QTest::newRow("French") << "fr"
                                << "French"
                                << "Français (par défaut)";
        // DEFAULT is the code of the untranslated program, not the name of a catalogue file.
        QTest::newRow("built-in English") << "DEFAULT"
                                          << "English"
                                          << "English (default)";
        // A translation without a list of its language: English.
        QTest::newRow("Hebrew") << "he"
                                << "English"
                                << "English (default)";
    }
    void WordsPage_WithNoListSavedTheListOfTheLanguage()
    {
        QFETCH(QString, Language);
        QFETCH(QString, List);
        QFETCH(QString, Shown);
        MakeWindowInLanguage(Language);
        // The list that is used, as a choice made, not a grey hint.
        QComboBox* ListName = W<QComboBox>("ComboBox_WordListName");
        QCOMPARE(ListName->currentText(), Shown);
        // Index 0 is the entry for the language's own list, which stands above the lists found in
        // the folder.
        QCOMPARE(ListName->currentIndex(), 0);
        QCOMPARE(ListName->lineEdit()->placeholderText(), QString());
        TWordList Words;
        // The expected list is loaded directly from its file, independent of the window, so a
        // window that silently took another language's list is caught by the words it draws.
        LoadWordList(QStringLiteral(VORNAK_SOURCE_DIR "/data/Words/") + List + ".wordlist", Words);
        QSet<QString> Known;
        // The words come as views, so each is copied into a string of its own for the lookup
        // below.
        for (const QStringView Word : Words)
            Known.insert(Word.toString());
        FForm->SetGeneratorType(gtWords);
        W<QSpinBox>("SpinEdit_NumberOfPasswords")->setValue(20);
        // The blank lets each line be split back into its words. Letter case and the extra digit
        // and symbol are set as well, because the lookup in Known is exact: a capital or a digit
        // added to a word would make it unknown.
        W<QLineEdit>("Edit_WordDelimiter")->setText(QStringLiteral(" "));
        W<QComboBox>("ComboBox_WordCase")->setCurrentIndex(0);
        W<QCheckBox>("CheckBox_AddRandomDigitAndSymbol")->setChecked(false);
        Generate();
        QCOMPARE(FMessages.size(), 0);
        QCOMPARE(Lines().size(), 20);
        for (const QString& Line : Lines())
            for (const QString& Word : Line.split(u' '))
                QVERIFY2(Known.contains(Word), qPrintable(Line));
        // Nothing is saved for it: the next start follows the language again.
        FForm->close();
        QCOMPARE(Settings.WordListName, QString());
    }

    void WordsPage_ShowsTheListsInTheirOwnLanguageAndSavesTheirFileNames_data()
    {
        QTest::addColumn<QString>("Language");
        QTest::addColumn<QStringList>("Items");
        // The first entry depends on the language of the window. The others are named in their own
        // language and stay the same in all rows, in the order of their file names: English,
        // French, German.
        QTest::newRow("English") << "DEFAULT" << QStringList{"English (default)", "English", "Français", "Deutsch"};
        QTest::newRow("German") << "de" << QStringList{"Deutsch (Standard)", "English", "Français", "Deutsch"};
        QTest::newRow("French") << "fr" << QStringList{"Français (par défaut)", "English", "Français", "Deutsch"};
    }
    void WordsPage_ShowsTheListsInTheirOwnLanguageAndSavesTheirFileNames()
    {
        QFETCH(QString, Language);
        QFETCH(QStringList, Items);
        // Runs parallel to Items: entry 3 is shown as "Deutsch" and saved as "German". Entry 0 is
        // saved as an empty name, which keeps the choice tied to the language instead of fixing
        // one list.
        const QStringList Saved{"", "English", "French", "German"};
        // Each item in turn, and a file's name typed or shown in any letter case: saved as the file's
        // name, and shown by its item again when the window opens on it.
        for (int I = 0; I < Saved.size(); ++I) {
            // Settings is not reset between the turns, so this window opens on the name saved by
            // the turn before. In turn 2 it opens on "English" before the test picks "Français".
            MakeWindowInLanguage(Language);
            QComboBox* ListName = W<QComboBox>("ComboBox_WordListName");
            QStringList Shown;
            for (int Item = 0; Item < ListName->count(); ++Item)
                Shown.append(ListName->itemText(Item));
            QCOMPARE(Shown, Items);
            ListName->setCurrentIndex(I);
            FForm->close();
            QCOMPARE(Settings.WordListName, Saved[I]);
            FForm = std::make_unique<TFormMain>();
            // The second window is an English one whatever the row's language, so entry 0 now
            // reads "English (default)". The other captions do not depend on the language and can
            // be compared with Items.
            QCOMPARE(W<QComboBox>("ComboBox_WordListName")->currentText(), I ? Items[I] : QStringLiteral("English (default)"));
        }
        // Typed rather than picked, the item's own text stands for its file; other text for itself.
        W<QComboBox>("ComboBox_WordListName")->setEditText(QStringLiteral("Français"));
        FForm->close();
        QCOMPARE(Settings.WordListName, QStringLiteral("French"));
        FForm = std::make_unique<TFormMain>();
        // No entry has this caption, so the text is stored exactly as typed, with its leading
        // blank and small letter.
        W<QComboBox>("ComboBox_WordListName")->setEditText(QStringLiteral(" german"));
        FForm->close();
        QCOMPARE(Settings.WordListName, QStringLiteral(" german"));
    }

    void WordsPage_ListsTheFolderAndLoadsTheChosenList()
    {
        QStringList Items;
        for (int I = 0; I < W<QComboBox>("ComboBox_WordListName")->count(); ++I)
            Items.append(W<QComboBox>("ComboBox_WordListName")->itemText(I));
        // "basic" before "Empty" shows that the order ignores letter case; by character code the
        // capitals would come first. Notes.txt lies in the same folder and is not offered, as it
        // lacks the ending of a word list.
        QCOMPARE(Items, (QStringList{"English (default)", "basic", "Empty", "Small"}));
        QCOMPARE(W<QComboBox>("ComboBox_WordCase")->count(), 5);

        FForm->SetGeneratorType(gtWords);
        // The blanks around the name are ignored when the file is looked up, so this still loads
        // Small.
        W<QComboBox>("ComboBox_WordListName")->setEditText(QStringLiteral("  Small "));
        W<QSpinBox>("SpinEdit_NumWords")->setValue(3);
        // Without a delimiter the words stand side by side, so anything between them in the output
        // must be the added digit or symbol. Entry 2 of the letter cases gives words in capitals.
        W<QLineEdit>("Edit_WordDelimiter")->setText(QString());
        W<QComboBox>("ComboBox_WordCase")->setCurrentIndex(2);
        W<QCheckBox>("CheckBox_AddRandomDigitAndSymbol")->setChecked(true);
        Generate();
        QVERIFY(FMessages.isEmpty());
        // The digit and the symbol may land before, between or after the words, even both in one
        // gap, so each gap allows up to two characters. "7ALPHABRAVO#DELTA" matches: one before
        // the first word, none after ALPHA, one after BRAVO, none at the end.
        const QRegularExpression Shape(
            QStringLiteral("^[0-9!#$%&()*+,./:;<=>?@\\[\\\\\\]^_`{|}~-]{0,2}"
                           "((ALPHA|BRAVO|CHARLIE|DELTA)[0-9!#$%&()*+,./:;<=>?@\\[\\\\\\]^_`{|}~-]{0,2}){3}$"));
        for (const QString& Line : Lines()) {
            QVERIFY2(Shape.match(Line).hasMatch(), qPrintable(Line));
            // The pattern alone would also accept a line with no digit or with several; this pins
            // the number to one.
            QCOMPARE(Line.count(QRegularExpression(QStringLiteral("[0-9]"))), 1);
        }
    }

    void WordListButton_PicksAFileByItsFullPath()
    {
        const QString Picked = FWordsFolder + QStringLiteral("Notes.txt");
        QString Folder;
        QStringList Filters;
        // The dialog is modal: answer it from the event loop it runs, once it is up and (its
        // folder model loads in the background) once it reports the chosen file as selected.
        int Tries = 0;
        // Each call queues one look at the dialog 10 ms later, and a look that comes too early
        // queues the next. Choice is copied into the lambda because the reference is gone when the
        // timer fires. The rest is captured by reference, which holds because the click that opens
        // the dialog returns only after it has closed.
        std::function<void(const QString&)> Answer = [&](const QString& Choice) {
            QTimer::singleShot(10, this, [&, Choice] {
                QFileDialog* Dialog = FForm->OpenDialog();
                // The counter runs on through both openings of the dialog: together they have 500
                // looks, about five seconds of waiting at least.
                if (++Tries > 500)
                    return Dialog->reject(); // the checks below then fail instead of hanging
                if (!Dialog->isVisible())
                    return Answer(Choice);
                // An empty Folder means that this opening has not been recorded yet. Folder and
                // filters are taken before selectFile runs, which could move the dialog to another
                // directory.
                if (Folder.isEmpty()) {
                    Folder = Dialog->directory().absolutePath();
                    Filters = Dialog->nameFilters();
                }
                // An empty choice stands for the user cancelling.
                if (Choice.isEmpty())
                    return Dialog->reject();
                // selectFile leaves the name box alone while it has the focus.
                if (QWidget* Focus = Dialog->focusWidget())
                    Focus->clearFocus();
                Dialog->selectFile(Choice);
                // While the folder is still loading the selection does not take, and accepting
                // then would return something else. So it is selected again on the next look until
                // the dialog reports it.
                if (Dialog->selectedFiles() != QStringList{Choice})
                    return Answer(Choice);
                // QFileDialog makes done protected, while it is public in QDialog. The call is
                // virtual, so the file dialog's own version still runs.
                static_cast<QDialog*>(Dialog)->done(QDialog::Accepted);
            });
        };
        // A native dialog could not be steered through its focus widget and selected files. The
        // window hands out the same dialog object each time, so setting this once serves both
        // openings.
        FForm->OpenDialog()->setOption(QFileDialog::DontUseNativeDialog);
        W<QComboBox>("ComboBox_WordListName")->setEditText(QStringLiteral("basic"));
        // The answer must be queued before the click: the click runs the modal dialog and does not
        // come back until something closes it.
        Answer(QString());
        QTest::mouseClick(W<QToolButton>("SpeedButton_SelectWordListFile"), Qt::LeftButton);
        // Cancelling keeps the name that was there, and a bare list name opens the dialog in the
        // word list folder.
        QCOMPARE(W<QComboBox>("ComboBox_WordListName")->currentText(), QStringLiteral("basic"));
        QCOMPARE(QDir(Folder), QDir(FWordsFolder));
#ifdef Q_OS_WIN
        const QString AllFiles = QStringLiteral("All files (*.*)");
#else
        const QString AllFiles = QStringLiteral("All files (*)");
#endif
        QCOMPARE(Filters, (QStringList{"Word list (*.wordlist)", "Text files (*.txt)", AllFiles}));

        // Opened elsewhere since, the dialog stays where the user left it.
        FForm->OpenDialog()->setDirectory(QDir::tempPath());
        // Emptied so that the directory of the second opening is recorded anew.
        Folder.clear();
        Answer(Picked);
        QTest::mouseClick(W<QToolButton>("SpeedButton_SelectWordListFile"), Qt::LeftButton);
        QCOMPARE(QDir(Folder), QDir(QDir::tempPath()));
        // The box shows the path with the platform's own separators, which on Windows differ from
        // those in Picked.
        QCOMPARE(W<QComboBox>("ComboBox_WordListName")->currentText(), QDir::toNativeSeparators(Picked));
        // Taken as a path because it holds a delimiter, whatever its ending: not a word list.
        FForm->SetGeneratorType(gtWords);
        Generate();
        QVERIFY(FMessages.isEmpty());
        QVERIFY(Lines().first().startsWith(QStringLiteral("not a list")));
    }

    void CouplingRules_TickAndClearTheBoxes()
    {
        QTest::keyClicks(W<QLineEdit>("Edit_CustomChars"), QStringLiteral("ab"));
        QVERIFY(W<QCheckBox>("CB_UseCustomChars")->isChecked());
        W<QCheckBox>("CB_UseCustomChars")->setChecked(false);
        // The text goes from "ab" to "a". It is still not empty, so the edit ticks the box again
        // although it was just cleared by hand. The next backspace empties the text, and that
        // clears the box.
        QTest::keyClick(W<QLineEdit>("Edit_CustomChars"), Qt::Key_Backspace);
        QVERIFY(W<QCheckBox>("CB_UseCustomChars")->isChecked());
        QTest::keyClick(W<QLineEdit>("Edit_CustomChars"), Qt::Key_Backspace);
        QVERIFY(!W<QCheckBox>("CB_UseCustomChars")->isChecked());

        QCOMPARE(W<QComboBox>("CB_CustomFormat")->itemText(0), QStringLiteral("4-*-4"));
        // Picking an entry fills in its text, which ticks the box just as typing would; emptying
        // the text clears it.
        W<QComboBox>("CB_CustomFormat")->setCurrentIndex(0);
        QVERIFY(W<QCheckBox>("CB_UseCustomFormat")->isChecked());
        W<QComboBox>("CB_CustomFormat")->setEditText(QString());
        QVERIFY(!W<QCheckBox>("CB_UseCustomFormat")->isChecked());
    }

    void LoadFromSettings_ClampsAndKeepsStoredBoxes_data()
    {
        QTest::addColumn<int>("GeneratorType");
        QTest::addColumn<int>("Stored");
        QTest::addColumn<int>("Shown");
        QTest::addColumn<int>("WordCase");
        QTest::addColumn<int>("SavedWordCase");
        // 5000 is cut to the spin boxes' maximum of 1000, and -3 in the next row is raised to 1. A
        // letter case outside 0 to 4 selects nothing and is saved as 0.
        QTest::newRow("too large") << 7 << 5000 << 1000 << 9 << 0;
        QTest::newRow("too small") << 0 << -3 << 1 << -1 << 0;
        QTest::newRow("in range") << 2 << 77 << 77 << 4 << 4;
    }
    void LoadFromSettings_ClampsAndKeepsStoredBoxes()
    {
        QFETCH(int, GeneratorType);
        QFETCH(int, Stored);
        QFETCH(int, Shown);
        QFETCH(int, WordCase);
        QFETCH(int, SavedWordCase);
        Settings.GeneratorType = GeneratorType;
        Settings.PasswordLength = Stored;
        Settings.NumberOfPasswords = Stored;
        Settings.NumberOfWords = Stored;
        Settings.WordCase = WordCase;
        // Both boxes contradict their texts on purpose: characters with the box off, and an empty
        // format with the box on. The coupling rules would turn each the other way, so loading has
        // to set the boxes after the texts.
        Settings.CustomChars = QStringLiteral("abc");
        Settings.UseCustomChars = false;
        Settings.CustomFormat = QString();
        Settings.UseCustomFormat = true;
        FForm->LoadFromSettings();

        QCOMPARE(FForm->GetGeneratorType(), GeneratorType == gtWords ? gtWords : gtCharacters);
        QCOMPARE(W<QSpinBox>("SpinEdit_PasswordLength")->value(), Shown);
        QCOMPARE(W<QSpinBox>("SpinEdit_NumberOfPasswords")->value(), Shown);
        QCOMPARE(W<QSpinBox>("SpinEdit_NumWords")->value(), Shown);
        // Where the row expects another value to be saved than was stored, the stored one was out
        // of range and the box must show no choice, index -1.
        QCOMPARE(W<QComboBox>("ComboBox_WordCase")->currentIndex(), SavedWordCase == WordCase ? WordCase : -1);
        // The stored boxes win over the coupling rules that setting the texts fired.
        QCOMPARE(W<QLineEdit>("Edit_CustomChars")->text(), QStringLiteral("abc"));
        QVERIFY(!W<QCheckBox>("CB_UseCustomChars")->isChecked());
        QVERIFY(W<QCheckBox>("CB_UseCustomFormat")->isChecked());

        // Saving writes what the controls show, not what was loaded, so a stored 5000 comes back
        // as 1000.
        FForm->SaveToSettings();
        QCOMPARE(Settings.GeneratorType, GeneratorType == 2 ? 2 : 1);
        QCOMPARE(Settings.PasswordLength, Shown);
        QCOMPARE(Settings.NumberOfPasswords, Shown);
        QCOMPARE(Settings.NumberOfWords, Shown);
        QCOMPARE(Settings.WordCase, SavedWordCase);
    }

    // The excluded characters come from Options.ini, hold for the set and the rules alike, and go back.
    void ExcludedChars_NeverDrawnAndKeptInOptions()
    {
        // init leaves Options alone, so this test starts from its defaults and restores them at
        // the end.
        Options.Reset();
        Options.Generation.ExcludedCharacters = QStringLiteral("abcdefghijklm");
        FForm->LoadFromSettings();
        QCOMPARE(W<QLineEdit>("Edit_ExcludedChars")->text(), Options.Generation.ExcludedCharacters);
        // Lower-case letters without a to m leave n to z. The look-alike filter is turned off
        // below so that o stays among them, and the exclusion is the only thing that narrows the
        // set.
        SelectOnlySources(true, false, false, false, QString());
        W<QCheckBox>("CB_NoSimilarChars")->setChecked(false);
        W<QSpinBox>("SpinEdit_PasswordLength")->setValue(40);
        Generate();
        // value(0) gives an empty string when there is no line, so a failed generation fails the
        // match instead of reading past the end of the list.
        QVERIFY2(QRegularExpression("^[n-z]{40}$").match(Lines().value(0)).hasMatch(), qPrintable(Lines().value(0)));
        // The rules allow a, b and #, but a and b are still excluded, so all 40 characters can
        // only be #.
        W<QLineEdit>("Edit_PasswordRules")->setText(QStringLiteral("allowed: [ab#]; required: [#]"));
        Generate();
        QVERIFY2(QRegularExpression("^#{40}$").match(Lines().value(0)).hasMatch(), qPrintable(Lines().value(0)));

        // This replaces the earlier exclusion, so a and b may be drawn again. The rules still
        // require a #, which is now excluded; they cannot be met, and the last generation must end
        // in an error.
        W<QLineEdit>("Edit_ExcludedChars")->setText(QStringLiteral("#"));
        FForm->SaveToSettings();
        QCOMPARE(Options.Generation.ExcludedCharacters, QStringLiteral("#"));
        Generate();
        QCOMPARE(FMessages.size(), 1);
        QCOMPARE(FMessages[0].Kind, TMessageKind::Error);
        Options.Reset();
    }

    void SettingsExchange_RoundTripsEveryControl()
    {
        Settings.GeneratorType = 2;
        Settings.PasswordLength = 33;
        Settings.NumberOfPasswords = 44;
        Settings.UseLowerLetters = false;
        Settings.UseUpperLetters = false;
        Settings.UseDigits = false;
        Settings.DoubleDigitProbability = false;
        Settings.NoSimilarChars = false;
        // A letter beyond ASCII, an inner blank and a backslash: characters that a careless
        // conversion would change.
        Settings.CustomChars = QStringLiteral("ä ß\\");
        Settings.CustomFormat = QStringLiteral("{8-4}");
        Settings.UseCustomChars = true;
        // The format has a text but is not ticked, so the box has to travel as a value of its own
        // and not be worked out from the text.
        Settings.UseCustomFormat = false;
        Settings.WordListName = QStringLiteral("/some/where/list.txt");
        Settings.NumberOfWords = 6;
        Settings.WordDelimiter = QStringLiteral(" ");
        Settings.WordCase = 3;
        Settings.AddRandomDigitAndSymbol = true;
        FForm->LoadFromSettings();
        // Without this reset the test would prove nothing: the values set above would still be in
        // Settings even if saving did not write them. Now they can only come from the controls.
        Settings.Reset();
        FForm->SaveToSettings();
        QCOMPARE(Settings.GeneratorType, 2);
        QCOMPARE(Settings.PasswordLength, 33);
        QCOMPARE(Settings.NumberOfPasswords, 44);
        QVERIFY(!Settings.UseLowerLetters && !Settings.UseUpperLetters && !Settings.UseDigits);
        QVERIFY(!Settings.DoubleDigitProbability && !Settings.NoSimilarChars);
        QCOMPARE(Settings.CustomChars, QStringLiteral("ä ß\\"));
        QCOMPARE(Settings.CustomFormat, QStringLiteral("{8-4}"));
        QVERIFY(Settings.UseCustomChars);
        QVERIFY(!Settings.UseCustomFormat);
        QCOMPARE(Settings.WordListName, QStringLiteral("/some/where/list.txt"));
        QCOMPARE(Settings.NumberOfWords, 6);
        QCOMPARE(Settings.WordDelimiter, QStringLiteral(" "));
        QCOMPARE(Settings.WordCase, 3);
        QVERIFY(Settings.AddRandomDigitAndSymbol);
    }

    void Close_StoresTheControls()
    {
        FForm->show();
        // The new length stands in the control only; closing is what carries it over to Settings.
        W<QSpinBox>("SpinEdit_PasswordLength")->setValue(123);
        W<QAction>("ActionClose")->trigger();
        QVERIFY(!FForm->isVisible());
        QCOMPARE(Settings.PasswordLength, 123);
    }

    void SizeConstraints_KeepTheParametersSide()
    {
        // The window can grow but not become lower than it was built. Its least width is the point
        // where the password list begins, so narrowing takes space from the list and never from
        // the parameters beside it.
        QCOMPARE(FForm->minimumHeight(), FForm->height());
        QCOMPARE(FForm->minimumWidth(), W<QPlainTextEdit>("Memo_Passwords")->mapTo(FForm.get(), QPoint(0, 0)).x());
        QVERIFY(FForm->minimumWidth() >= W<QPushButton>("BB_Generate")->mapTo(FForm.get(), QPoint(0, 0)).x() +
                                             W<QPushButton>("BB_Generate")->width());
    }

    // A batch run reads the settings straight into parameters; they must be what the window's
    // controls hold after loading the same settings, or a batch would generate something else.
    void SettingsParameters_AreWhatTheControlsHold_data()
    {
        QTest::addColumn<QByteArray>("Ini");
        QTest::newRow("defaults") << QByteArray();
        // These values lie outside what the spin boxes can hold. The batch path has no spin box to
        // cut them, so it has to apply the same limits itself.
        QTest::newRow("counts beyond the spin edits")
            << QByteArray("PasswordLength=0\nNumberOfPasswords=5000\nNumberOfWords=-3\n");
        QTest::newRow("unknown generator type and word case") << QByteArray("GeneratorType=7\nWordCase=9\n");
        QTest::newRow("words page, random case") << QByteArray("GeneratorType=2\nWordCase=4\nWordListName=Other\n");
        QTest::newRow("texts against their check boxes")
            << QByteArray("CustomChars=abc\nUseCustomChars=0\nCustomFormat=\nUseCustomFormat=1\n");
        // A QLineEdit holds 32767 characters by default, so a text of 40000 is cut when it is
        // loaded into one. The direct path must cut it at the same place.
        QTest::newRow("text longer than a line edit") << (QByteArray("CustomChars=") + QByteArray(40000, 'q') + "\n");
        QTest::newRow("blank delimiter") << QByteArray("WordDelimiter=\" \"\n");
    }
    void SettingsParameters_AreWhatTheControlsHold()
    {
        QFETCH(QByteArray, Ini);
        TIniFile File;
        File.LoadFromBytes("[General]\n" + Ini);
        // Keys that the row does not name keep their defaults on both sides.
        Settings.Reset();
        Settings.LoadFromIni(File);
        FForm->LoadFromSettings();
        // One side is read from the controls, the other straight from Settings. SaveToSettings
        // must not be called in between: it would store the values as the controls had already cut
        // them, and both sides would then agree in any case.
        QCOMPARE(FForm->GenerationParameters(), GenerationParametersOf(SavedGeneration()));
    }

    void SavedList_KeepsTheGeneratedCharacters()
    {
        QTemporaryDir Dir;
        const QString FileName = Dir.filePath(QStringLiteral("out.txt"));
        // A letter beyond ASCII must reach the file as generated, in UTF-8.
        SelectOnlySources(false, false, false, true, QString(QChar(0x00E9)));
        W<QSpinBox>("SpinEdit_PasswordLength")->setValue(2);
        W<QSpinBox>("SpinEdit_NumberOfPasswords")->setValue(3);
        W<QAction>("ActionGenerate")->trigger();
        QVERIFY(SaveLinesToFile(FForm->PasswordLines(), FileName));
        // The letter takes two bytes in UTF-8, so a line has four bytes and CR LF, and the file 18
        // bytes. The last line ends with a line break as well, unlike the text in the window.
        QCOMPARE(ReadTestFile(FileName), QByteArray("\xC3\xA9\xC3\xA9\r\n").repeated(3));
    }

    void Actions_HaveTheirCaptionsCategoriesAndShortcuts_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QString>("Caption");
        QTest::addColumn<QString>("Category");
        QTest::addColumn<QString>("Shortcut");
        // The ampersand marks the access key and is part of the text that is compared. An empty
        // shortcut means that the action must have none.
        QTest::newRow("save") << "ActionSavePasswords"
                              << "&Save passwords..."
                              << "File"
                              << "Ctrl+S";
        QTest::newRow("settings") << "ActionSettings"
                                  << "Se&ttings..."
                                  << "File"
                                  << "";
        QTest::newRow("close") << "ActionClose"
                               << "&Close"
                               << "File"
                               << "Alt+F4";
        QTest::newRow("generate") << "ActionGenerate"
                                  << "&Generate passwords"
                                  << "Actions"
                                  << "F5";
        QTest::newRow("uniqueness") << "ActionCheckUniqueness"
                                    << "Check &uniqueness"
                                    << "Actions"
                                    << "";
        QTest::newRow("upper") << "ActionUpperCase"
                               << "Convert to u&pper case"
                               << "Actions"
                               << "Ctrl+U";
        QTest::newRow("lower") << "ActionLowerCase"
                               << "Convert to &lower case"
                               << "Actions"
                               << "Ctrl+L";
        QTest::newRow("random") << "ActionRandomCase"
                                << "Convert to &random case"
                                << "Actions"
                                << "Ctrl+R";
        QTest::newRow("copy passwords") << "ActionCopyPasswords"
                                        << "&Copy passwords"
                                        << "Actions"
                                        << "Ctrl+Shift+C";
        QTest::newRow("copy all passwords") << "ActionCopyAllPasswords"
                                            << "Copy &all passwords"
                                            << "Actions"
                                            << "";
        QTest::newRow("select all") << "ActionSelectAll"
                                    << "Select all"
                                    << "Edit"
                                    << "Ctrl+A";
        QTest::newRow("website") << "ActionWebsite"
                                 << "&Website (online)"
                                 << "Help"
                                 << "";
        QTest::newRow("forum") << "ActionForum"
                               << "&Forum (online)"
                               << "Help"
                               << "";
        QTest::newRow("history") << "ActionVersionHistory"
                                 << "&Version history"
                                 << "Help"
                                 << "";
        QTest::newRow("about") << "ActionAbout"
                               << "&About Vornak"
                               << "Help"
                               << "Shift+F1";
    }
    void Actions_HaveTheirCaptionsCategoriesAndShortcuts()
    {
        QFETCH(QString, Name);
        QFETCH(QString, Caption);
        QFETCH(QString, Category);
        QFETCH(QString, Shortcut);
        // Looked up without W, which would end the whole program if the action were missing; here
        // only this row fails.
        const auto* Action = FForm->findChild<QAction*>(Name);
        QVERIFY(Action);
        QCOMPARE(Action->text(), Caption);
        QCOMPARE(Action->property("category").toString(), Category);
        // toString gives the portable form by default, so the expected text is the same on each
        // platform.
        QCOMPARE(Action->shortcut().toString(), Shortcut);
        // Part of the window's action list, so the shortcut works without a menu item too.
        QVERIFY(FForm->actions().contains(const_cast<QAction*>(Action)));
    }

    void Menus_ListTheActionsInOrder()
    {
        // A separator appears as "-", so a divider that is missing or moved fails the comparison
        // as an action would.
        const auto Names = [](const QMenu* Menu) {
            QStringList Result;
            for (const QAction* Action : Menu->actions())
                Result.append(Action->isSeparator() ? QStringLiteral("-") : Action->objectName());
            return Result;
        };
        QCOMPARE(Names(W<QMenu>("MI_File")),
                 (QStringList{"ActionSavePasswords", "-", "ActionSettings", "-", "ActionClose"}));
        QCOMPARE(Names(W<QMenu>("MI_Actions")),
                 (QStringList{"ActionGenerate", "ActionCopyPasswords", "ActionCopyAllPasswords", "-", "ActionCheckUniqueness", "ActionUpperCase",
                              "ActionLowerCase", "ActionRandomCase"}));
        QCOMPARE(Names(W<QMenu>("MI_Help")), (QStringList{"ActionWebsite", "ActionForum", "-", "MI_CommandLineHelp",
                                                          "-", "ActionVersionHistory", "ActionAbout"}));
        // Only the fixed start of this menu is compared; what follows the separator is left open.
        QCOMPARE(Names(W<QMenu>("MI_Profiles")).mid(0, 3),
                 (QStringList{"ActionSaveProfile", "ActionManageProfiles", "-"}));
        QCOMPARE(W<QMenuBar>("MainMenu")->actions().size(), 5);
        QCOMPARE(W<QMenuBar>("MainMenu")->actions()[2], W<QMenu>("MI_Profiles")->menuAction());
        QCOMPARE(W<QMenuBar>("MainMenu")->actions()[3], W<QMenu>("MI_Language")->menuAction());
    }

    void CommandLineHelp_ShowsTheHelpInAFixedPitchDialog()
    {
        W<QAction>("MI_CommandLineHelp")->trigger();
        QVERIFY(FMessages.isEmpty());
        TFormCommandLineHelp* Help = FForm->CommandLineHelpDialog();
        QVERIFY(Help->isVisible());
        QCOMPARE(Help->windowTitle(), QStringLiteral("Command line use"));
        QVERIFY(!Help->isModal());
        // A window whose least and greatest size are equal could not be resized.
        QVERIFY(Help->minimumSize() != Help->maximumSize());
        QPlainTextEdit* Text = Help->HelpText();
        // The help is made with CR LF line ends, while the text widget gives back plain line
        // feeds; without the replacement equal texts would differ.
        QCOMPARE(Text->toPlainText(),
                 FullCommandLineHelp(CommandLineHelpWidth).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        QVERIFY(Text->isReadOnly());
        QCOMPARE(Text->lineWrapMode(), QPlainTextEdit::NoWrap);
        // Fixed pitch as drawn (fontconfig does not call every monospaced font so).
        const QFontMetrics Metrics(Text->font());
        // A narrow and a wide letter take the same room only in a font of fixed pitch.
        QCOMPARE(Metrics.horizontalAdvance(u'i'), Metrics.horizontalAdvance(u'M'));
        // Shown at the width it was wrapped for, the rest of it a scroll away.
        QCoreApplication::processEvents();
        // A maximum of 0 means there is nothing to scroll to sideways, so no line is cut off. The
        // bar below must have a range, as the text is longer than the dialog.
        QCOMPARE(Text->horizontalScrollBar()->maximum(), 0);
        QVERIFY(Text->verticalScrollBar()->maximum() > 0);

        // Cleared so that text copied earlier cannot pass for what the button copies.
        QGuiApplication::clipboard()->clear();
        FindComponent<QPushButton>(*Help, "BB_CopyHelp")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), Text->toPlainText());
        // Asked again, the same dialog comes back.
        Help->close();
        W<QAction>("MI_CommandLineHelp")->trigger();
        QCOMPARE(FForm->CommandLineHelpDialog(), Help);
        QVERIFY(Help->isVisible());
    }

    void HelpLinks_OpenTheMakersPages()
    {
        W<QAction>("ActionWebsite")->trigger();
        W<QAction>("ActionForum")->trigger();
        QCOMPARE(FUrls.Urls, (QList<QUrl>{QUrl(QStringLiteral("https://" VORNAK_WEBSITE_HOST "/")),
                                          QUrl(QStringLiteral(VORNAK_FORUM_URL))}));
    }

    void LanguageMenu_StoresTheChoiceWithTheRestartNotice()
    {
        // No Languages folder beside the test program: the fixed items only.
        QMenu* Menu = W<QMenu>("MI_Language");
        QStringList Texts;
        for (const QAction* Item : Menu->actions())
            Texts << (Item->isSeparator() ? QStringLiteral("-") : Item->text());
        QCOMPARE(Texts, (QStringList{"&Original (English)", "-", "&How to translate?"}));

        const QString Notice = QStringLiteral("You have selected a different language.\r\n\r\n"
                                              "Please restart the application.");
        // The first pick counts as a change and is stored, although the window is already English.
        Menu->actions()[0]->trigger();
        QCOMPARE(Settings.LanguageCode, QStringLiteral("DEFAULT"));
        QCOMPARE(FMessages.size(), 1);
        QCOMPARE(FMessages[0].Kind, TMessageKind::Information);
        QCOMPARE(FMessages[0].Text, Notice);
        // The same choice again is no change: no second notice.
        Menu->actions()[0]->trigger();
        QCOMPARE(FMessages.size(), 1);

        // A language the catalogue knows adds its caption and translators; the stored code keeps
        // its letter case, and "DE" after "de" counts as a change.
        Languages.ScanLanguages(QStringLiteral(VORNAK_FIXTURES_DIR "/i18n/Languages"), QString());
        // The menu was built without this language and has no entry for it, so the window's
        // handler is called directly, as the entry would.
        Languages.OnLanguageSelected()(QStringLiteral("de"));
        Languages.OnLanguageSelected()(QStringLiteral("DE"));
        Languages.ScanLanguages(QStringLiteral(VORNAK_FIXTURES_DIR "/i18n/none"), QString());
        QCOMPARE(Settings.LanguageCode, QStringLiteral("DE"));
        // One notice from the menu and one for each of the two codes; entry 1 is the one for "de".
        QCOMPARE(FMessages.size(), 3);
        QCOMPARE(FMessages[1].Text,
                 Notice + QStringLiteral(
                              "\r\n\r\nLanguage: German - Deutsch\r\nTranslators: Anna Beispiel <anna@example.org>"));

        Menu->actions().last()->trigger();
        QCOMPARE(FUrls.Urls, QList<QUrl>{QUrl(QStringLiteral("https://" VORNAK_WEBSITE_HOST "/wiki/Localization"))});

        // The catalogue outlives the window and must not call into a destroyed one.
        FForm.reset();
        // The window has to take its handlers out of the catalogue when it is destroyed. cleanup
        // resets the empty pointer once more, which does nothing.
        QVERIFY(!Languages.OnLanguageSelected());
        QVERIFY(!Languages.OnHowToTranslate());
    }

    void VersionHistory_WorkingDirectoryThenProgramFolder()
    {
        QTemporaryDir WorkDir;
        const QString Previous = QDir::currentPath();
        // The current directory belongs to the whole process. It is set back before WorkDir is
        // destroyed and before the last comparisons, which would leave the function early if they
        // failed.
        QVERIFY(QDir::setCurrent(WorkDir.path()));
        const QString BesideProgram = ProgramFolder() + QStringLiteral("History.txt");
        // The test creates and later deletes this file, so it must not go on when one is already
        // there.
        QVERIFY(!QFile::exists(BesideProgram));

        // The file is in neither place yet: a warning with the bare name, and nothing is opened.
        W<QAction>("ActionVersionHistory")->trigger();
        QCOMPARE(FMessages.size(), 1);
        QCOMPARE(FMessages[0].Kind, TMessageKind::Warning);
        QCOMPARE(FMessages[0].Text, QStringLiteral("Could not open the following file:\r\n\r\nHistory.txt"));

        QFile Beside(BesideProgram);
        QVERIFY(Beside.open(QIODevice::WriteOnly));
        Beside.close();
        // Now only the copy beside the program exists, so that one is opened. An empty file will
        // do, as the URL is recorded and no viewer starts.
        W<QAction>("ActionVersionHistory")->trigger();
        QFile Local(WorkDir.filePath(QStringLiteral("History.txt")));
        QVERIFY(Local.open(QIODevice::WriteOnly));
        Local.close();
        // With both copies there, the one in the working directory wins.
        W<QAction>("ActionVersionHistory")->trigger();
        QFile::remove(BesideProgram);
        QDir::setCurrent(Previous);

        // Still the warning of the first attempt alone: the two later ones opened a file without a
        // message. The URLs stand in the order of those attempts.
        QCOMPARE(FMessages.size(), 1);
        QCOMPARE(FUrls.Urls, (QList<QUrl>{QUrl::fromLocalFile(QFileInfo(BesideProgram).absoluteFilePath()),
                                          QUrl::fromLocalFile(QFileInfo(Local).absoluteFilePath())}));
    }
};

// Creates the application object before the test object, whose members and windows need it.
QTEST_MAIN(tst_fMain)
#include "tst_fMain.moc"
