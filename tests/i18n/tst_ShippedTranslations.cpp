// SPDX-License-Identifier: GPL-3.0-or-later
// The translations that ship in data/Languages: gettext accepts them, they translate every entry of
// the template, their headers and flags fill the Language menu, Qt's texts that the program shows
// are in the Qt catalogues, and a German start translates the windows, menus and message boxes.
#include "MenuTexts.h"
#include "base/uResourceStrings.h"
#include "i18n/uLanguages.h"
#include "i18n/uPOFile.h"
#include "i18n/uTranslationKit.h"
#include "storage/uSettings.h"
#include "ui/fAbout.h"
#include "ui/fMain.h"
#include "ui/fProfiles.h"
#include "ui/fSettings.h"
#include "ui/uImageList.h"
#include "ui/uLanguageMenu.h"
#include "ui/uWindowTranslator.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>

namespace {
// Tests the shipped catalogues first as files, then as the program uses them. The file tests load
// catalogues with TPOFile and compare their entries with the template, with word rules or with
// expected headers. The others install a language, build real menus, dialogs and windows, and
// compare the texts shown with the catalogue. Installed translators, resource strings and the
// layout direction are shared by the whole process, so cleanup resets them after every test row. A
// language must be initialized before the windows that are to show it are built.
const QString Shipped = QStringLiteral(VORNAK_SOURCE_DIR "/data/Languages");

QStringList FilesOf(const QString& Folder, const QString& Mask, bool Subfolders)
{
    QStringList Files;
    QDirIterator It(Folder, {Mask}, QDir::Files,
                    Subfolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (It.hasNext())
        Files << It.next();
    // QDirIterator promises no order; sorting keeps the test rows in the same order on every
    // machine.
    Files.sort();
    return Files;
}

TPOFile Load(const QString& FileName)
{
    TPOFile Catalogue;
    // QVERIFY cannot be used here, since it returns without a value; an unreadable catalogue
    // therefore ends the whole test program.
    if (!Catalogue.LoadFromFile(FileName))
        qFatal("cannot read %s", qPrintable(FileName));
    return Catalogue;
}

// Finds the first entry that has Key among its keys, or nullptr. Case is ignored because window
// keys come in upper case, such as "TFORMABOUT.LABEL_DATE.CAPTION", while the catalogue writes
// "tform". Keep Catalogue alive while the result is in use.
const TPOEntry* EntryWithKey(const TPOFile& Catalogue, const QString& Key)
{
    for (const TPOEntry& Entry : Catalogue.Entries())
        for (const QString& EntryKey : Entry.Keys)
            if (EntryKey.compare(Key, Qt::CaseInsensitive) == 0)
                return &Entry;
    return nullptr;
}

// Runs Action, answering the first modal window or popup it opens with Answer.
void WhileModal(const std::function<void()>& Action, const std::function<void(QWidget*)>& Answer)
{
    // Action is expected to block in the window's own event loop, so the answer has to come from a
    // timer that fires inside that loop. Answer must close the window, or Action never returns.
    bool Answered = false;
    QTimer Timer;
    Timer.setInterval(20);
    QObject::connect(&Timer, &QTimer::timeout, [&] {
        // A popup is preferred because a menu can be open above a modal dialog, and the menu is
        // then what waits for input.
        QWidget* Open =
            QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
        if (Open && !Answered) {
            // Set before Answer runs: Answer may process events itself, and a further timeout must
            // not answer a second time.
            Answered = true;
            Answer(Open);
        }
    });
    Timer.start();
    Action();
    // Fails when Action returned without any window having been seen. QVERIFY only leaves this
    // function, so the caller carries on after the failure.
    QVERIFY(Answered);
}

// Asked before the catalogues: records which of Qt's texts are looked up, translates nothing.
class TLookupRecorder : public QTranslator
{
public:
    // Pairs of context and source text; the set keeps a text once however often Qt asks for it.
    QSet<std::pair<QString, QString>> Lookups;
    QString translate(const char* Context, const char* SourceText, const char*, int) const override
    {
        // QTranslator declares translate as const, so recording has to cast the constness away.
        const_cast<TLookupRecorder*>(this)->Lookups.insert({QString::fromUtf8(Context), QString::fromUtf8(SourceText)});
        // A null string means "not found", and Qt goes on to the next translator.
        return QString();
    }
    // No file is loaded, so the inherited version would report true, and installTranslator
    // announces a language change only for a translator that is not empty.
    bool isEmpty() const override { return false; }
};

// The Qt parts the program shows: message boxes, the file dialogs (with the context menu of their
// file list) and the edit menus of its text fields and spin boxes.
void ShowQtParts()
{
    // show with processEvents builds each box without blocking, so nobody has to answer it.
    for (const auto Icon : {QMessageBox::Information, QMessageBox::Warning, QMessageBox::Critical}) {
        QMessageBox Box(Icon, QStringLiteral("Vornak"), QStringLiteral("Text"), QMessageBox::Ok);
        Box.show();
        QApplication::processEvents();
    }
    // Building the menu is enough to trigger the lookups. The caller owns the menu, and it is
    // deleted while the temporary edit still exists.
    delete QLineEdit().createStandardContextMenu();
    delete QPlainTextEdit().createStandardContextMenu();
    QSpinBox Spin;
    Spin.show();
    // A spin box offers no function that returns its menu. It builds and runs the menu while
    // handling a context menu event, so one is sent and the popup is closed again.
    WhileModal(
        [&Spin] {
            QContextMenuEvent Event(QContextMenuEvent::Mouse, QPoint(2, 2), Spin.mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(&Spin, &Event);
        },
        [](QWidget* Menu) { Menu->close(); });
    for (const auto Mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        QFileDialog Dialog;
        // A native dialog would bring the system's own texts and would have no "listView" child to
        // find below.
        Dialog.setOption(QFileDialog::DontUseNativeDialog);
        Dialog.setAcceptMode(Mode);
        Dialog.setDirectory(QStringLiteral(VORNAK_SOURCE_DIR));
        Dialog.show();
        QApplication::processEvents();
        auto* List = Dialog.findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(List);
        // Emitting the signal stands in for a right click: the dialog's own slot opens the file
        // list menu and waits until it is closed.
        WhileModal([List] { emit List->customContextMenuRequested(QPoint(2, 2)); },
                   [](QWidget* Menu) { Menu->close(); });
    }
}
} // namespace

class tst_ShippedTranslations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void PassMsgfmtCheck_data();
    void PassMsgfmtCheck();
    void TranslateEveryTemplateEntry_data();
    void TranslateEveryTemplateEntry();
    void OneWordPerIdeaAndOneQuoteStyle_data();
    void OneWordPerIdeaAndOneQuoteStyle();
    void HeadersNameTheLanguageAndItsFlag_data();
    void HeadersNameTheLanguageAndItsFlag();
    void LanguageMenuOfTheShippedCatalogue();
    void QtTextsTheProgramShows_data();
    void QtTextsTheProgramShows();
    void GermanStart_WindowsMenusAndMessages();
    void AboutCaptionIsOneWordInEachLanguage_data();
    void AboutCaptionIsOneWordInEachLanguage();
};

// Qt Test calls this after every row, failed ones included. Without it a German row would leave
// its translators and texts to the next test.
void tst_ShippedTranslations::cleanup()
{
    RemoveTranslators();
    ResetAllResourceStrings();
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

void tst_ShippedTranslations::PassMsgfmtCheck_data()
{
    QTest::addColumn<QString>("FileName");
    // Subfolders are included so that the Qt catalogues in LCLStrConsts are checked as well.
    for (const QString& FileName : FilesOf(Shipped, QStringLiteral("*.po"), true))
        QTest::newRow(qPrintable(QDir(Shipped).relativeFilePath(FileName))) << FileName;
}

void tst_ShippedTranslations::PassMsgfmtCheck()
{
    QFETCH(QString, FileName);
#ifdef Q_OS_WIN
    QSKIP("gettext's msgfmt is a tool of the build machine: the Linux pass checks the same files");
#endif
    const QString Msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
    QVERIFY2(!Msgfmt.isEmpty(), "msgfmt (Debian package gettext) is needed; test.sh installs it");
    QProcess Process;
    // Only the verdict matters, so the compiled catalogue is thrown away.
    Process.start(Msgfmt, {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), FileName});
    // Also fails when msgfmt could not be started or ran into the default time limit.
    QVERIFY(Process.waitForFinished());
    // The exit code means something only after a normal exit, so both are tested; msgfmt's own
    // messages become the failure text.
    QVERIFY2(Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0,
             Process.readAllStandardError().constData());
}

void tst_ShippedTranslations::TranslateEveryTemplateEntry_data()
{
    QTest::addColumn<QString>("FileName");
    // The mask and the top folder alone leave out the Qt catalogues, which have no counterpart in
    // this template.
    const QStringList Catalogues = FilesOf(Shipped, QStringLiteral("Vornak.*.po"), false);
    // Catches a wrong folder or mask, which would leave the catalogues unchecked.
    QVERIFY(Catalogues.size() >= 2);
    for (const QString& FileName : Catalogues)
        QTest::newRow(qPrintable(QFileInfo(FileName).fileName())) << FileName;
}

void tst_ShippedTranslations::TranslateEveryTemplateEntry()
{
    QFETCH(QString, FileName);
    const TPOFile Template = Load(Shipped + QStringLiteral("/Vornak.pot"));
    const TPOFile Catalogue = Load(FileName);
    // Problems are collected and reported together, so one run shows everything a translator has
    // to mend.
    QStringList Problems;
    QSet<QString> TemplateKeys;
    for (const TPOEntry& Wanted : Template.Entries()) {
        // The entry with an empty msgid is the PO header, not a text.
        if (Wanted.MsgId.isEmpty())
            continue;
        const QString Key = Wanted.Keys.value(0);
        TemplateKeys.insert(Key);
        // The checks below run from coarse to fine and report one problem per entry. The null test
        // must stay first, because the later branches dereference Entry.
        const TPOEntry* Entry = EntryWithKey(Catalogue, Key);
        if (!Entry)
            Problems << Key + QLatin1String(": missing");
        else if (Entry->MsgId != Wanted.MsgId || Entry->MsgIdPlural != Wanted.MsgIdPlural ||
                 Entry->Context != Wanted.Context)
            Problems << Key + QLatin1String(": translates an older English text");
        else if (!Entry->IsUsable() || Entry->MsgStr.value(0).isEmpty())
            Problems << Key + QLatin1String(": not translated");
        else if (!Wanted.MsgIdPlural.isEmpty() && Catalogue.TranslateForms(Key).isEmpty())
            Problems << Key + QLatin1String(": misses a plural form its Plural-Forms asks for");
    }
    // The opposite direction: an entry whose key the template has dropped would go unnoticed in
    // the loop above.
    for (const TPOEntry& Entry : Catalogue.Entries())
        if (!Entry.MsgId.isEmpty() && !TemplateKeys.contains(Entry.Keys.value(0)))
            Problems << Entry.Keys.value(0) + QLatin1String(": no longer in the template");
    QVERIFY2(Problems.isEmpty(), qPrintable(Problems.join(u'\n')));
}

// A reader meets the same idea under the same word in the window and on the command line, and one
// kind of quotation marks: every translation of an English text that holds the idea (or a quote)
// holds the word (the language's quotes) and never the word the catalogue chose against.
void tst_ShippedTranslations::OneWordPerIdeaAndOneQuoteStyle_data()
{
    QTest::addColumn<QString>("Language");
    QTest::addColumn<QString>("Idea");
    QTest::addColumn<QString>("Word");
    QTest::addColumn<QString>("NotWord");
    // The word boundaries keep "force" from matching inside words such as "renforcer".
    QTest::newRow("fr: strength is robustesse") << "fr"
                                                << "\\bstrength\\b"
                                                << "robustesse"
                                                << "\\bforce\\b";
    // No word boundaries here, so German compounds are caught too: "Passwortsicherheit" matches
    // "Sicherheit" because case is ignored.
    QTest::newRow("de: strength is Stärke") << "de"
                                            << "\\bstrength\\b"
                                            << "Stärke"
                                            << "Sicherheit|Kraft";
    // The opening mark stands for the style, and a straight quote left anywhere in the translation
    // is refused.
    QTest::newRow("de: quotes „…“") << "de"
                                    << "\""
                                    << "„"
                                    << "\"";
    QTest::newRow("fr: quotes « … »") << "fr"
                                      << "\""
                                      << "«"
                                      << "\"";
}

void tst_ShippedTranslations::OneWordPerIdeaAndOneQuoteStyle()
{
    QFETCH(QString, Language);
    QFETCH(QString, Idea);
    QFETCH(QString, Word);
    QFETCH(QString, NotWord);
    const TPOFile Catalogue = Load(Shipped + QStringLiteral("/Vornak.") + Language + QStringLiteral(".po"));
    const QRegularExpression IdeaPattern(Idea, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression WordPattern(Word, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression NotWordPattern(NotWord, QRegularExpression::CaseInsensitiveOption);
    QStringList Problems;
    for (const TPOEntry& Entry : Catalogue.Entries()) {
        // Only the English singular decides whether an entry is concerned; entries without the
        // idea are free to use either word.
        if (Entry.MsgId.isEmpty() || !IdeaPattern.match(Entry.MsgId).hasMatch())
            continue;
        // Every plural form has to pass. "Force du mot de passe" for "Password strength" fails, as
        // it lacks "robustesse" and holds "force". An empty translation fails as well, since it
        // cannot hold the word.
        for (const QString& Translation : Entry.MsgStr)
            if (!WordPattern.match(Translation).hasMatch() || NotWordPattern.match(Translation).hasMatch())
                Problems << Entry.Keys.value(0) + QLatin1String(": ") + Translation;
    }
    QVERIFY2(Problems.isEmpty(), qPrintable(Problems.join(u'\n')));
}

void tst_ShippedTranslations::HeadersNameTheLanguageAndItsFlag_data()
{
    QTest::addColumn<QString>("Code");
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QString>("Native");
    QTest::addColumn<QString>("Country");
    QTest::addColumn<QString>("CountryName");
    QTest::newRow("de") << "de"
                        << "German"
                        << "Deutsch"
                        << "DE"
                        << "Germany";
    QTest::newRow("fr") << "fr"
                        << "French"
                        << "Français"
                        << "FR"
                        << "France";
}

void tst_ShippedTranslations::HeadersNameTheLanguageAndItsFlag()
{
    QFETCH(QString, Code);
    QFETCH(QString, Name);
    QFETCH(QString, Native);
    QFETCH(QString, Country);
    QFETCH(QString, CountryName);
    TLanguageInfo Info;
    // Reads the details of the language from the header of the catalogue into Info, which the
    // comparisons below check field by field.
    QVERIFY(ReadLanguageInfo(Shipped + QStringLiteral("/Vornak.") + Code + QStringLiteral(".po"), Info));
    QCOMPARE(Info.Code, Code);
    QCOMPARE(Info.Language, Code);
    QCOMPARE(Info.LanguageName, Name);
    QCOMPARE(Info.LanguageNameNative, Native);
    QCOMPARE(Info.Country, Country);
    QCOMPARE(Info.CountryName, CountryName);
    QVERIFY(!Info.Translators.isEmpty());
    // The flag is drawn at the menu's own size, so nothing is scaled.
    const QImage Flag(FlagFileNameOf(Shipped + QStringLiteral("/Flags"), Country));
    // A missing or unreadable flag gives a null image of size 0 x 0, so this also proves that the
    // file exists.
    QCOMPARE(Flag.size(), QSize(16, 11));
}

void tst_ShippedTranslations::LanguageMenuOfTheShippedCatalogue()
{
    TLanguages Catalogue;
    // "DEFAULT" selects the built-in English, which is why the first menu item is expected to be
    // checked.
    Catalogue.Initialize(Shipped, QStringLiteral("DEFAULT"), QString());
    Catalogue.ScanLanguages(Shipped, Shipped + QStringLiteral("/Flags"));
    // An empty handler is enough: the item is expected in the menu but is never triggered.
    Catalogue.SetOnHowToTranslate([](QObject*) {});
    // The same size as the shipped flag images.
    TImageList Flags(16, 11);
    QMenu Menu;
    BuildLanguageMenu(Catalogue, &Menu, &Flags);
    // The Qt catalogues in LCLStrConsts are no languages of their own.
    QCOMPARE(MenuTexts(Menu), QStringList({"Original (English) [x]", "Autodetect", "-", "French - Français [flag]",
                                           "German - Deutsch [flag]", "-", "How to translate?"}));
    // One picture per shipped language, stored in menu order: French is 0 and German is 1. Each
    // pixel below is taken from a stripe that tells the flag from the other.
    QCOMPARE(Flags.Count(), 2);
    QCOMPARE(Flags.Image(0).pixelColor(0, 5), QColor(0, 35, 149)); // French blue on the left
    QCOMPARE(Flags.Image(1).pixelColor(8, 0), QColor(0, 0, 0));    // German black on top
    // Compared in full, so a change to the Translators header of the French catalogue has to be
    // repeated here.
    QCOMPARE(Catalogue.LanguageSelectedNotice(QStringLiteral("fr")),
             QStringLiteral("You have selected a different language.\r\n\r\nPlease restart the application.\r\n\r\n"
                            "Language: French - Français\r\nTranslators: Orvane"));
}

void tst_ShippedTranslations::QtTextsTheProgramShows_data()
{
    QTest::addColumn<QString>("Code");
    QTest::addColumn<QString>("Undo");
    QTest::newRow("de") << "de"
                        << "&Rückgängig";
    QTest::newRow("fr") << "fr"
                        << "&Annuler";
}

void tst_ShippedTranslations::QtTextsTheProgramShows()
{
    QFETCH(QString, Code);
    QFETCH(QString, Undo);
    const QString FileName = Shipped + QStringLiteral("/LCLStrConsts/lclstrconsts.") + Code + QStringLiteral(".po");
    // Loads the catalogue of Qt's own texts, apart from the program's texts, which have their own
    // file.
    QVERIFY(TranslateUnitStrings(QLatin1String(ToolkitUnitName), FileName));
    TLookupRecorder Recorder;
    QApplication::installTranslator(&Recorder); // asked first: the last one installed is
    ShowQtParts();
    // Ends the recording before the edit menu below is built, so only the lookups of ShowQtParts
    // are judged.
    QApplication::removeTranslator(&Recorder);

    // Key sequences that Qt parses from its own texts, and the direction switch, stay Qt's own:
    // the program sets the reading direction itself. Reading a key sequence asks for the name of
    // every key there is; the few that menus show are checked with the German windows.
    const QSet<QString> Untranslated{QStringLiteral("QGuiApplication|QT_LAYOUT_DIRECTION"),
                                     QStringLiteral("QFileDialog|Alt+Left"), QStringLiteral("QFileDialog|Alt+Right"),
                                     QStringLiteral("QFileDialog|Alt+Up")};
    const TPOFile Catalogue = Load(FileName);
    QStringList Missing;
    // Each recorded lookup must have a translation in the same context. The name joins both parts,
    // as in "QFileDialog|Show &hidden files".
    for (const auto& [Context, Source] : std::as_const(Recorder.Lookups)) {
        const QString Name = Context + u'|' + Source;
        if (Context != QLatin1String("QShortcut") && !Untranslated.contains(Name) &&
            Catalogue.TranslateInContext(Context, Source).isEmpty())
            Missing << Name;
    }
    // QSet has no fixed order; sorting makes the failure text the same on each run.
    Missing.sort();
    QVERIFY2(Missing.isEmpty(), qPrintable(QLatin1String("not in ") + FileName + u'\n' + Missing.join(u'\n')));
    // The parts really were built: a message box button, the file list's menu, the spin box's menu.
    QVERIFY(Recorder.Lookups.contains({QStringLiteral("QPlatformTheme"), QStringLiteral("OK")}));
    QVERIFY(Recorder.Lookups.contains({QStringLiteral("QFileDialog"), QStringLiteral("Show &hidden files")}));
    QVERIFY(Recorder.Lookups.contains({QStringLiteral("QAbstractSpinBox"), QStringLiteral("&Step up")}));

    // The catalogue having a text does not prove that it reaches a widget, so one real menu is
    // read as well.
    QLineEdit Edit;
    const std::unique_ptr<QMenu> Menu(Edit.createStandardContextMenu());
    // The action text carries its shortcut after a tab: "&Rückgängig\tStrg+Z" is cut to
    // "&Rückgängig".
    QCOMPARE(Menu->actions().value(0)->text().section(u'\t', 0, 0), Undo);
}

void tst_ShippedTranslations::GermanStart_WindowsMenusAndMessages()
{
    // Comes before the windows are constructed, as in a real start with German selected.
    Languages.Initialize(Shipped, QStringLiteral("de"), QString());
    const TPOFile German = Load(Shipped + QStringLiteral("/Vornak.de.po"));
    // Starts from default settings, so the windows do not depend on what an earlier test left
    // behind.
    Settings.Reset();
    TFormMain FormMain;
    // The dialogs are children of FormMain but live on the stack. They must be declared after it,
    // so that they are destroyed first and their parent does not delete them again.
    TFormAbout FormAbout(&FormMain);
    TFormSettings FormSettings(&FormMain);
    TFormProfiles FormProfiles(&FormMain);

    // Every window text of the catalogue is on its window, translated. Two labels of the About
    // dialog carry the version and the date after their caption.
    const QSet<QString> FilledIn{QStringLiteral("TFORMABOUT.LABEL_VERSION.CAPTION"),
                                 QStringLiteral("TFORMABOUT.LABEL_DATE.CAPTION")};
    int Found = 0;
    QStringList Wrong;
    for (QWidget* Window : {static_cast<QWidget*>(&FormMain), static_cast<QWidget*>(&FormAbout),
                            static_cast<QWidget*>(&FormSettings), static_cast<QWidget*>(&FormProfiles)}) {
        for (const TTranslatableText& Text : ListTranslatableTexts(Window)) {
            const TPOEntry* Entry = EntryWithKey(German, Text.Key);
            // A text without an entry is not meant for translation, so it is neither compared nor
            // counted.
            if (!Entry)
                continue;
            ++Found;
            // The two filled-in labels need the caption, a space and then their value. If the
            // caption is "Datum", "Datum 1" passes and "Datum" alone does not.
            const bool Matches = FilledIn.contains(Text.Key) ? Text.Text.startsWith(Entry->Translation() + u' ')
                                                             : Text.Text == Entry->Translation();
            if (!Matches)
                Wrong << Text.Key + QLatin1String(": ") + Text.Text;
        }
    }
    QVERIFY2(Wrong.isEmpty(), qPrintable(Wrong.join(u'\n')));
    int WindowEntries = 0;
    // Adds 1 for every entry whose first key belongs to a window.
    for (const TPOEntry& Entry : German.Entries())
        WindowEntries += Entry.Keys.value(0).startsWith(QLatin1String("tform"));
    // Guards the other direction: an entry for a control that was removed or renamed is never
    // found on a window, so Found stays below the number of entries.
    QCOMPARE(Found, WindowEntries);

    // What code builds from translated parts: the button from its action, the word cases, the
    // fixed items of the Language menu, the shortcuts in Qt's key names.
    QCOMPARE(FormMain.findChild<QPushButton*>("BB_Generate")->text(), QStringLiteral("Passwörter &erzeugen"));
    QCOMPARE(FormMain.findChild<QComboBox*>("ComboBox_WordCase")->itemText(0), QStringLiteral("Unverändert"));
    const QStringList LanguageItems = MenuTexts(*FormMain.findChild<QMenu*>("MI_Language"));
    QCOMPARE(LanguageItems.value(0), QStringLiteral("&Original (Englisch)"));
    QCOMPARE(LanguageItems.value(LanguageItems.size() - 1), QStringLiteral("&Wie kann ich übersetzen?"));
    const QAction* Save = FormMain.findChild<QAction*>("ActionSavePasswords");
    // The key sequence itself stays the same in every language; only its displayed name changes,
    // from "Ctrl+S" to "Strg+S".
    QCOMPARE(Save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(Save->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+S"));
    const std::unique_ptr<QMenu> EditMenu(
        FormMain.findChild<QPlainTextEdit*>("Memo_Passwords")->createStandardContextMenu());
    QCOMPARE(EditMenu->actions().value(0)->text(), QStringLiteral("&Rückgängig\tStrg+Z"));

    // A real error box of the pipeline, with Qt's button.
    for (const char* Name : {"CB_UseLowerLetters", "CB_UseUpperLetters", "CB_UseDigits", "CB_UseCustomChars"})
        FormMain.findChild<QCheckBox*>(Name)->setChecked(false);
    QString BoxText;
    QStringList Buttons;
    // trigger does not return until the box is closed, so text and buttons are copied inside the
    // answer, before accept.
    WhileModal([&FormMain] { FormMain.findChild<QAction*>("ActionGenerate")->trigger(); },
               [&](QWidget* Window) {
                   auto* Box = qobject_cast<QMessageBox*>(Window);
                   QVERIFY(Box);
                   BoxText = Box->text();
                   for (const QAbstractButton* Button : Box->buttons())
                       Buttons << Button->text();
                   Box->accept();
               });
    QCOMPARE(BoxText, German.Translate(QStringLiteral("fmain.snopasswordcharacters"), QString()));
    // The expected text above comes from the catalogue itself; this fixed German beginning makes
    // sure that it really is the translation.
    QVERIFY(BoxText.startsWith(QStringLiteral("Mit den gewählten Einstellungen")));
    QCOMPARE(Buttons, QStringList{QStringLiteral("OK")});

    // The program's file dialog with Qt's texts.
    QFileDialog* Dialog = FormMain.OpenDialog();
    // Qt's own dialog is needed here: the label and the button box below are child widgets that a
    // native dialog does not have.
    Dialog->setOption(QFileDialog::DontUseNativeDialog);
    QCOMPARE(Dialog->findChild<QLabel*>("lookInLabel")->text(), QStringLiteral("Suchen in:"));
    QCOMPARE(Dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->text(),
             QStringLiteral("Abbrechen"));
}

void tst_ShippedTranslations::AboutCaptionIsOneWordInEachLanguage_data()
{
    QTest::addColumn<QString>("Code");
    QTest::addColumn<QString>("Caption");
    // English has no catalogue to select, so its row passes "DEFAULT" in place of a language code.
    QTest::newRow("en") << "DEFAULT" << "About";
    QTest::newRow("de") << "de" << "Über";
    QTest::newRow("fr") << "fr" << "À propos";
}

void tst_ShippedTranslations::AboutCaptionIsOneWordInEachLanguage()
{
    QFETCH(QString, Code);
    QFETCH(QString, Caption);
    Languages.Initialize(Shipped, Code, QString());
    // Built after Initialize and without a main window, so the caption depends on the chosen
    // language alone.
    const TFormAbout FormAbout;
    QCOMPARE(FormAbout.windowTitle(), Caption);
}

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(tst_ShippedTranslations)
#include "tst_ShippedTranslations.moc"
