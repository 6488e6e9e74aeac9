// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uResourceStrings.h"
#include "i18n/uTranslationKit.h"
#include "ui/uWindowTranslator.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

// Registered like the program's own strings; the fixture catalogue translates some of them.
TResourceString sTestHello("tst_i18n.shello", "Hello");
TResourceString sTestDraft("tst_i18n.sdraft", "Draft");
// Belongs to another unit than the strings around it, which lets a test see whether a translation
// by unit stays within that unit.
TResourceString sTestOther("tst_other.sother", "Other unit");
TResourceString sTestUntranslated("tst_i18n.snone", "Nobody translates me");

namespace {
// The two paths below are built from this one when the program starts. Constants of one source
// file are initialised in the order they are written, so it has to stay first.
const QString FixtureLanguages = QStringLiteral(VORNAK_FIXTURES_DIR "/i18n/Languages");
const QString GermanFile = FixtureLanguages + QStringLiteral("/Main.de.po");
const QString ToolkitGermanFile = FixtureLanguages + QStringLiteral("/LCLStrConsts/lclstrconsts.de.po");
} // namespace

// A window built the way the Designer builds one: named widgets, an unnamed one, a dialog of its own.
class TFormTest : public QWidget
{
    Q_OBJECT
public:
    // The object names matter as much as the texts: a key is made of the class name, the object
    // name and the property, such as TFORMTEST.LABEL1.CAPTION. Renaming a widget here breaks the
    // expected lists and the link to the fixture catalogue.
    TFormTest()
    {
        setWindowTitle(QStringLiteral("Test window"));
        auto* Layout = new QVBoxLayout(this);
        Label1 = Named(new QLabel(QStringLiteral("Name:")), "Label1");
        Label1->setToolTip(QStringLiteral("Your name"));
        // Has the same text as Label1 but no object name, so it shows that a widget is not
        // translated merely because its text is known.
        Unnamed = new QLabel(QStringLiteral("Name:"));
        Go = Named(new QPushButton(QStringLiteral("&Go")), "BB_Go");
        Group = Named(new QGroupBox(QStringLiteral("Options")), "GroupBox_Options");
        // Sits inside the group box, not directly on the window, so a search of the direct
        // children alone would miss it.
        Flag = Named(new QCheckBox(QStringLiteral("Flag"), Group), "CB_Flag");
        Kinds = Named(new QComboBox, "ComboBox_Kind");
        // One item repeats the text of Label1; items are data and must be left out of the list of
        // translatable texts.
        Kinds->addItems({QStringLiteral("Kinds"), QStringLiteral("Name:")});
        Tabs = Named(new QTabWidget, "PageControl_Main");
        First = Named(new QWidget, "TabSheet_First");
        Tabs->addTab(First, QStringLiteral("First"));
        // Only the first page gets a tool tip, so a hint is expected for it and none for the
        // second.
        Tabs->setTabToolTip(0, QStringLiteral("The first page"));
        Second = Named(new QWidget, "TabSheet_Second");
        Tabs->addTab(Second, QStringLiteral("Second"));
        // The casts give the list one element type, without which the loop over it would not
        // compile.
        for (QWidget* W : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Unnamed), static_cast<QWidget*>(Go),
                           static_cast<QWidget*>(Group), static_cast<QWidget*>(Kinds), static_cast<QWidget*>(Tabs)})
            Layout->addWidget(W);

        // No tool tip is set, so Qt derives one from the text. That derived one must not be listed
        // as a hint, unlike the explicit one of ActionSave.
        ActionGenerate = Named(new QAction(QStringLiteral("Generate"), this), "ActionGenerate");
        ActionSave = Named(new QAction(QStringLiteral("Save"), this), "ActionSave");
        ActionSave->setToolTip(QStringLiteral("Save the list"));
        auto* Bar = new QMenuBar(this);
        MenuFile = Named(Bar->addMenu(QStringLiteral("&File")), "MI_File");
        MenuFile->addAction(ActionGenerate);
        Layout->setMenuBar(Bar);

        // A child of the form, yet a window of its own, so work on the form has to stop here.
        Dialog = new QDialog(this);
        // Takes the name and text of the form's Label1 on purpose. If the search entered the
        // dialog, this label would get the form's translation and its key would be listed twice.
        DialogLabel = Named(new QLabel(QStringLiteral("Name:"), Dialog), "Label1");
    }

    // Sets the object name and hands back the same pointer with its type, so that creating, naming
    // and storing fit on one line.
    template <class T> T* Named(T* Object, const char* Name)
    {
        Object->setObjectName(QLatin1String(Name));
        return Object;
    }

    // These pointers own nothing. Every object has a Qt parent in the end, through the layout, the
    // tabs, the menu bar or its constructor, and goes with the form.
    QLabel* Label1;
    QLabel* Unnamed;
    QPushButton* Go;
    QGroupBox* Group;
    QCheckBox* Flag;
    QComboBox* Kinds;
    QTabWidget* Tabs;
    QWidget* First;
    QWidget* Second;
    QAction* ActionGenerate;
    QAction* ActionSave;
    QMenu* MenuFile;
    QDialog* Dialog;
    QLabel* DialogLabel;
};

class tst_uTranslationKit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void DetectLanguageID_data();
    void DetectLanguageID();
    void TranslationKey_data();
    void TranslationKey();
    void ListTranslatableTexts();
    void TranslateWindow();
    void NoTranslatorLeavesWindowAlone();
    void InstallTranslatorTranslatesResourceStrings();
    void UnreadableFileChangesNothing();
    void TranslateUnitStringsOnlyThatUnit();
    void ToolkitTextsFromTheirOwnFile();
};

// Runs before every test and every data row. The installed translators and the resource strings
// are shared by the whole process, so each test has to start from plain English.
void tst_uTranslationKit::init()
{
    RemoveTranslators();
    ResetAllResourceStrings();
}

// Also runs after a test that failed half-way and could not undo its own installation.
void tst_uTranslationKit::cleanup()
{
    RemoveTranslators();
    ResetAllResourceStrings();
}

void tst_uTranslationKit::DetectLanguageID_data()
{
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<QString>("Lang");
    // The system locale as the last source. Only when it decides does ExpectedCode hold a code; an
    // ID from a switch or from LANG leaves the code empty.
    QTest::addColumn<QString>("LocaleID");
    QTest::addColumn<QString>("ExpectedID");
    QTest::addColumn<QString>("ExpectedCode");
    QTest::addColumn<bool>("Found");

    const QString De = QStringLiteral("de_DE");
    QTest::newRow("--LANG=x") << QStringList{"--LANG=fr"} << "it" << De << "fr"
                              << "" << true;
    QTest::newRow("switch name without case") << QStringList{"--lang=fr"} << "" << De << "fr"
                                              << "" << true;
    // The value may also be the next argument. The switch beats LANG, here "it", and the arguments
    // after the pair do not matter.
    QTest::newRow("--LANG x") << QStringList{"--LANG", "pt_BR", "--file"} << "it" << De << "pt_BR"
                              << "" << true;
    // The position on the command line decides, not the way the switch is written; this row and
    // the next try both orders.
    QTest::newRow("later switch wins (=, then pair)") << QStringList{"--LANG=fr", "--LANG", "de"} << "" << De << "de"
                                                      << "" << true;
    QTest::newRow("later switch wins (pair, then =)") << QStringList{"--LANG", "de", "--LANG=fr"} << "" << De << "fr"
                                                      << "" << true;
    // Whatever follows --LANG is taken as its value, even if it looks like a switch, and is not
    // read a second time. Otherwise the result would be "fr".
    QTest::newRow("value of a pair is skipped") << QStringList{"--LANG", "--LANG=fr"} << "" << De << "--LANG=fr"
                                                << "" << true;
    // A --LANG without a value does not erase the language found before it.
    QTest::newRow("--LANG last is ignored") << QStringList{"--LANG=fr", "--LANG"} << "" << De << "fr"
                                            << "" << true;
    QTest::newRow("only --LANG last: LANG") << QStringList{"--LANG"} << "it_IT.UTF-8" << De << "it_IT.UTF-8"
                                            << "" << true;
    // An empty value counts as no value, so the search goes on to LANG.
    QTest::newRow("empty --LANG=: LANG") << QStringList{"--LANG="} << "it" << De << "it"
                                         << "" << true;
    QTest::newRow("DEFAULT is just an ID") << QStringList{"--LANG=DEFAULT"} << "" << De << "DEFAULT"
                                           << "" << true;
    // The name must match as a whole. "--LANGUAGE" is ignored together with its "fr", LANG is
    // empty, and the locale decides: de_DE with the code de.
    QTest::newRow("longer switch name is no switch")
        << QStringList{"--LANGUAGE", "fr"} << "" << De << De << "de" << true;
    QTest::newRow("LANG unchanged") << QStringList{"--file", "x"} << "de_DE.UTF-8"
                                    << "fr_FR"
                                    << "de_DE.UTF-8"
                                    << "" << true;
    QTest::newRow("system locale gives a code") << QStringList{} << ""
                                                << "ar_SA"
                                                << "ar_SA"
                                                << "ar" << true;
}

void tst_uTranslationKit::DetectLanguageID()
{
    QFETCH(QStringList, Arguments);
    QFETCH(QString, Lang);
    QFETCH(QString, LocaleID);
    QFETCH(QString, ExpectedID);
    QFETCH(QString, ExpectedCode);
    QFETCH(bool, Found);
    // The code is the part of the locale before the underscore: ar_SA gives ar.
    const TLanguageSources Sources{Arguments, Lang, LocaleID, LocaleID.left(LocaleID.indexOf(u'_'))};
    // Both results start with a wrong value, so the test sees that they are written in every case,
    // also when the code has to become empty.
    QString ID = QStringLiteral("stale");
    QString Code = QStringLiteral("stale");
    // The leading colons are needed: the test slot has the same name and would hide the function
    // under test.
    QCOMPARE(::DetectLanguageID(Sources, ID, Code), Found);
    QCOMPARE(ID, ExpectedID);
    QCOMPARE(Code, ExpectedCode);

    // The no-argument form asks the installed provider.
    const TLanguageSourcesProvider Previous = SetLanguageSourcesProvider([&Sources] { return Sources; });
    QVERIFY(::DetectLanguageID(ID, Code));
    QCOMPARE(ID, ExpectedID);
    // The provider holds Sources by reference, so it has to be replaced before Sources goes out of
    // scope.
    SetLanguageSourcesProvider(Previous);
}

void tst_uTranslationKit::TranslationKey_data()
{
    QTest::addColumn<QString>("Component");
    QTest::addColumn<QString>("Property");
    // An empty Expected means that there is no key, so the text is not translatable.
    QTest::addColumn<QString>("Expected");
    QTest::newRow("component caption") << "Label1"
                                       << "Caption"
                                       << "TFORMTEST.LABEL1.CAPTION";
    QTest::newRow("component hint") << "Label1"
                                    << "Hint"
                                    << "TFORMTEST.LABEL1.HINT";
    QTest::newRow("property name without case") << "Label1"
                                                << "caption"
                                                << "TFORMTEST.LABEL1.CAPTION";
    QTest::newRow("window's own caption") << ""
                                          << "Caption"
                                          << "TFORMTEST.CAPTION";
    // "unnamed" is a mark for the test body, which then takes the label without a name; no object
    // is called that.
    QTest::newRow("unnamed component") << "unnamed"
                                       << "Caption"
                                       << "";
    QTest::newRow("not a translatable text") << "Label1"
                                             << "Name"
                                             << "";
}

void tst_uTranslationKit::TranslationKey()
{
    QFETCH(QString, Component);
    QFETCH(QString, Property);
    QFETCH(QString, Expected);
    TFormTest Form;
    // An empty Component stands for the window itself, whose key has no middle part:
    // TFORMTEST.CAPTION.
    const QObject* Object = &Form;
    if (Component == QLatin1String("unnamed"))
        Object = Form.Unnamed;
    else if (!Component.isEmpty())
        Object = Form.Label1;
    QCOMPARE(::TranslationKey(&Form, Object, Property), Expected);
}

void tst_uTranslationKit::ListTranslatableTexts()
{
    // What a .pot generator gets from a window: every translatable text once, nothing of the dialog,
    // the unnamed label, the combo box items or an action's automatic tool tip.
    TFormTest Form;
    QStringList Listed;
    for (const TTranslatableText& Text : ::ListTranslatableTexts(&Form))
        Listed.append(Text.Key + QLatin1String(" = ") + Text.Text);
    const QStringList Expected = {
        "TFORMTEST.CAPTION = Test window",
        "TFORMTEST.LABEL1.CAPTION = Name:",
        "TFORMTEST.LABEL1.HINT = Your name",
        "TFORMTEST.BB_GO.CAPTION = &Go",
        "TFORMTEST.GROUPBOX_OPTIONS.CAPTION = Options",
        "TFORMTEST.CB_FLAG.CAPTION = Flag",
        "TFORMTEST.TABSHEET_FIRST.CAPTION = First",
        "TFORMTEST.TABSHEET_FIRST.HINT = The first page",
        "TFORMTEST.TABSHEET_SECOND.CAPTION = Second",
        "TFORMTEST.ACTIONGENERATE.CAPTION = Generate",
        "TFORMTEST.ACTIONSAVE.CAPTION = Save",
        "TFORMTEST.ACTIONSAVE.HINT = Save the list",
        "TFORMTEST.MI_FILE.CAPTION = &File",
    };
    // The order of the list is not part of the contract, so both sides are sorted. A text listed
    // twice would still make them differ.
    Listed.sort();
    QStringList SortedExpected = Expected;
    SortedExpected.sort();
    QCOMPARE(Listed, SortedExpected);
}

void tst_uTranslationKit::TranslateWindow()
{
    // The translator has to be in place first, because TranslateWindow takes no catalogue and uses
    // the installed one.
    QVERIFY(InstallTranslator(GermanFile));
    TFormTest Form;
    ::TranslateWindow(&Form);
    QCOMPARE(Form.windowTitle(), QStringLiteral("Testfenster"));
    QCOMPARE(Form.Label1->text(), QStringLiteral("Name (de):"));
    QCOMPARE(Form.Label1->toolTip(), QStringLiteral("Ihr Name")); // key written in upper case in the file
    QCOMPARE(Form.Go->text(), QStringLiteral("&Los"));
    QCOMPARE(Form.Group->title(), QStringLiteral("Optionen"));
    QCOMPARE(Form.Flag->text(), QStringLiteral("Schalter"));
    QCOMPARE(Form.Tabs->tabText(0), QStringLiteral("Erste"));
    QCOMPARE(Form.Tabs->tabToolTip(0), QStringLiteral("Die erste Seite"));
    // A text that gets no translation stays as built, even when its neighbours in the same window
    // are translated.
    QCOMPARE(Form.Tabs->tabText(1), QStringLiteral("Second"));
    QCOMPARE(Form.ActionGenerate->text(), QStringLiteral("Erzeugen"));
    QCOMPARE(Form.ActionGenerate->toolTip(), QStringLiteral("Erzeugen")); // still Qt's automatic one
    QCOMPARE(Form.ActionSave->toolTip(), QStringLiteral("Liste speichern"));
    QCOMPARE(Form.MenuFile->title(), QStringLiteral("&Datei"));

    // Not translatable texts, unnamed objects and windows of their own stay as built.
    QCOMPARE(Form.Kinds->itemText(0), QStringLiteral("Kinds"));
    // Label1 had the same text and is now "Name (de):", so the missing name is what keeps this
    // label in English.
    QCOMPARE(Form.Unnamed->text(), QStringLiteral("Name:"));
    QCOMPARE(Form.DialogLabel->text(), QStringLiteral("Name:"));
}

void tst_uTranslationKit::NoTranslatorLeavesWindowAlone()
{
    // Relies on init() having removed what an earlier test installed.
    QVERIFY(!InstalledTranslator());
    TFormTest Form;
    ::TranslateWindow(&Form);
    QCOMPARE(Form.Label1->text(), QStringLiteral("Name:"));
}

void tst_uTranslationKit::InstallTranslatorTranslatesResourceStrings()
{
    QVERIFY(InstallTranslator(GermanFile));
    QVERIFY(InstalledTranslator());
    QCOMPARE(sTestHello.Text(), QStringLiteral("Hallo"));
    QCOMPARE(sTestDraft.Text(), QStringLiteral("Draft"));                       // fuzzy
    QCOMPARE(sTestUntranslated.Text(), QStringLiteral("Nobody translates me")); // missing
    // The catalogue's entry tst_i18n.sother does not name this string's key, but its msgid is the same.
    QCOMPARE(sTestOther.Text(), QStringLiteral("Andere Einheit"));

    // A second installation replaces the window translator.
    QVERIFY(InstallTranslator(FixtureLanguages + QStringLiteral("/Main.fr.po")));
    // The source is empty, so "Bonjour" can come only from the key in the French file.
    QCOMPARE(InstalledTranslator()->POFile()->Translate(QStringLiteral("tst_i18n.shello"), QString()),
             QStringLiteral("Bonjour"));
    QCOMPARE(sTestHello.Text(), QStringLiteral("Bonjour"));
}

void tst_uTranslationKit::UnreadableFileChangesNothing()
{
    QVERIFY(InstallTranslator(GermanFile));
    // Kept to compare the address later: a failed installation must leave the same object in
    // place, not an equal one made anew.
    const TTranslator* Installed = InstalledTranslator();
    QTemporaryDir Dir;
    QVERIFY(!InstallTranslator(Dir.filePath(QStringLiteral("missing.fr.po"))));
    // A folder in place of the file must be refused just like a missing file.
    QVERIFY(!InstallTranslator(Dir.path()));
    QCOMPARE(InstalledTranslator(), Installed);
    QCOMPARE(sTestHello.Text(), QStringLiteral("Hallo"));
}

void tst_uTranslationKit::TranslateUnitStringsOnlyThatUnit()
{
    // The unit name is given in upper case while the string is registered in lower case, so the
    // match has to ignore case.
    QVERIFY(TranslateUnitStrings(QStringLiteral("TST_I18N"), GermanFile));
    QCOMPARE(sTestHello.Text(), QStringLiteral("Hallo"));
    // A full installation of this same file does translate this string, by its msgid. Here its
    // unit is not the one asked for, so it must stay English.
    QCOMPARE(sTestOther.Text(), QStringLiteral("Other unit"));
    QVERIFY(!InstalledTranslator()); // resource strings only, no window translator
    QVERIFY(!TranslateUnitStrings(QStringLiteral("tst_i18n"), GermanFile + QStringLiteral(".missing")));
}

void tst_uTranslationKit::ToolkitTextsFromTheirOwnFile()
{
    // This unit name is special: its texts are not resource strings of the program but reach Qt's
    // own translation lookup, as the next lines show.
    QVERIFY(TranslateUnitStrings(QLatin1String(ToolkitUnitName), ToolkitGermanFile));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    // When the toolkit file has no answer, Qt returns the source text, so a gap in the file leaves
    // English and not an empty button.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Open"), QStringLiteral("Open"));
    {
        // Qt's own buttons take the translation.
        QDialogButtonBox Buttons(QDialogButtonBox::Cancel);
        // The box is created after the translation was loaded and takes its button text from it
        // while being built.
        QCOMPARE(Buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    }
    QVERIFY(!InstalledTranslator());
    // Has to take the toolkit texts away too, although InstalledTranslator() never reported them;
    // init() and cleanup() depend on that.
    RemoveTranslators();
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// Needs the full QApplication, since the tests build real widgets.
QTEST_MAIN(tst_uTranslationKit)
#include "tst_uTranslationKit.moc"
