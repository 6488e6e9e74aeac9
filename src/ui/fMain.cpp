// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fMain.h"

#include "ui_fMain.h"

#include "base/uBuildConfig.h"
#include "base/uConfig.h"
#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uTextFile.h"
#include "base/uTextUtils.h"
#include "generator/uPasswordGenerator.h"
#include "generator/uSiteRules.h"
#include "generator/uWordLists.h"
#include "i18n/uLanguages.h"
#include "i18n/uTranslationKit.h"
#include "storage/uGenerationSettings.h"
#include "storage/uOptions.h"
#include "storage/uSettings.h"
#include "storage/uStorage.h"
#include "ui/fAbout.h"
#include "ui/fCommandLineHelp.h"
#include "ui/fSettings.h"
#include "ui/uAccessibleNames.h"
#include "ui/uAnnouncer.h"
#include "ui/uClearButton.h"
#include "ui/uDesktopOpener.h"
#include "ui/uActionShortcuts.h"
#include "ui/uClipboardClearer.h"
#include "ui/uFieldControls.h"
#include "ui/uFormLocationTracker.h"
#include "ui/uFunctions.h"
#include "ui/uGenerationProgress.h"
#include "ui/uGenerationRun.h"
#include "ui/uLanguageMenu.h"
#include "ui/uMessages.h"
#include "ui/uMnemonics.h"
#include "ui/uProgramIcon.h"
#include "ui/uOneLineText.h"
#include "ui/uProfilesMenu.h"
#include "ui/uRightToLeft.h"
#include "ui/uRuleField.h"
#include "ui/uScreenFit.h"
#include "ui/uSecretClipboard.h"
#include "ui/uStrengthIndicator.h"
#include "ui/uUpdateGuards.h"
#include "ui/uWindowTranslator.h"
#include "ui/uWordCaseItems.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStatusBar>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

TResourceString sFilterWordList("fmain.sfilterwordlist", "Word list");
TResourceString sFilterTextFiles("fmain.sfiltertextfiles", "Text files");
TResourceString sFilterAllFiles("fmain.sfilterallfiles", "All files");
TResourceString sPasswordsAreUnique("fmain.spasswordsareunique", "No duplicated passwords have been found.");
TResourceString sFoundDuplicated("fmain.sfoundduplicated", "Found at least one duplicated password:");
// Names for screen readers of the controls that no label names.
TResourceString sPasswordListName("fmain.spasswordlistname", "Password list");
TResourceString sCustomCharsName("fmain.scustomcharsname", "Custom characters");
TResourceString sDefaultWordList("fmain.sdefaultwordlist", "%s (default)");
TResourceString sCustomFormatName("fmain.scustomformatname", "Custom format template");
TResourceString sParameterPagesName("fmain.sparameterpagesname", "Kind of password");
// Said to screen readers.
TResourceString sPasswordsGenerated("fmain.spasswordsgenerated", "%s password generated", "%s passwords generated");
TResourceString sGeneratingPasswords("fmain.sgeneratingpasswords", "Generating %s password…", "Generating %s passwords…");
TResourceString sGenerationCancelled("fmain.sgenerationcancelled", "Generation cancelled; the list is as it was.");

namespace {
// Where the Save dialog opens when this window has saved nothing yet: the folder of the last list
// saved, else the user's Documents folder, never the current folder (from the Start menu, the
// program folder, where an uninstall would take the user's list with it).
QString SaveDialogFolder()
{
    if (!Options.SaveFolder.isEmpty() && QFileInfo(Options.SaveFolder).isDir())
        return Options.SaveFolder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
const QString HistoryFileName = QStringLiteral("History.txt");
// How long Generate waits for a background run before it shows the run's progress: one done by
// then fills the list with the status bar and the actions as they were.
constexpr std::chrono::milliseconds GenerationMoment{100};
// How long the strength figure must rest before it is said.
constexpr int StrengthAnnouncementPause = 800;
} // namespace

TFormMain::TFormMain(QWidget* Parent) : QMainWindow(Parent), FUi(std::make_unique<Ui::TFormMain>())
{
    FUi->setupUi(this);
    // Right after the layout is read: FormCreate measures the translated texts for the size
    // constraints, and BB_Generate copies the translated caption of ActionGenerate.
    TranslateWindow(this);

    QFont MemoFont(QStringLiteral("Courier New"));
    MemoFont.setStyleHint(QFont::TypeWriter);
    MemoFont.setFixedPitch(true);
    MemoFont.setPixelSize(13);
    FUi->Memo_Passwords->setFont(MemoFont);
    for (QLineEdit* Edit : {FUi->Edit_CustomChars, FUi->Edit_WordDelimiter})
        KeepOnOneLine(Edit);
    KeepRoomForClearButton(FUi->Edit_ExcludedChars);
    for (QComboBox* Box : {FUi->CB_CustomFormat, FUi->ComboBox_WordListName})
        KeepOnOneLine(Box);
    KeepIconBesideText(FUi->BB_Generate);
    FUi->Memo_Passwords->setAccessibleName(sPasswordListName.Text());
    FUi->Edit_CustomChars->setAccessibleName(sCustomCharsName.Text());
    FUi->CB_CustomFormat->setAccessibleName(sCustomFormatName.Text());
    FUi->PageControl_Parameters->setAccessibleName(sParameterPagesName.Text());
    NameControlsForScreenReaders(this);
    SetFieldRanges(this);
    // Captions that are samples of characters (marked so in the layout) read left to right.
    for (QAbstractButton* Sample : findChildren<QAbstractButton*>())
        if (Sample->property("textLeftToRight").toBool())
            ShowTextLeftToRight(Sample);

    KeepWindowsOnScreen();
    TDesktopOpener::Install();
    ConnectActions();
    ConnectStrengthIndicator();
    ConnectGenerationRun();
    ConnectClipboardClearer();
    FormCreate();
    ConnectAnnouncements();
}

TFormMain::~TFormMain()
{
    // The catalogue outlives the window; it must not call back into it.
    Languages.SetOnLanguageSelected({});
    Languages.SetOnHowToTranslate({});
    // The children are destroyed after this body, and their focus changes must not reach the
    // Select All update of a window that is gone.
    disconnect(qApp, nullptr, this, nullptr);
    // The file dialogs write Qt's shared state as they go; FQtDialogSettings then puts it back.
    delete FOpenDialog;
    delete FSaveDialog;
}

void TFormMain::ConnectActions()
{
    const auto Bind = [this](QAction* Action, void (TFormMain::*Handler)()) {
        connect(Action, &QAction::triggered, this,
                [this, Handler] { RunGuarded([this, Handler] { (this->*Handler)(); }, this); });
    };
    // The action list: every action belongs to the window, so its shortcut works also where no
    // menu item shows it (Select All).
    addActions({FUi->ActionSavePasswords, FUi->ActionSettings, FUi->ActionClose, FUi->ActionGenerate,
                FUi->ActionCopyPasswords, FUi->ActionCopyAllPasswords, FUi->ActionCheckUniqueness, FUi->ActionUpperCase, FUi->ActionLowerCase,
                FUi->ActionRandomCase, FUi->ActionSelectAll, FUi->ActionWebsite, FUi->ActionForum,
                FUi->ActionVersionHistory, FUi->ActionAbout});
    new TActionShortcutsFirst(this);
    OpenMenuBarWithF10(FUi->MainMenu);

    Bind(FUi->ActionSavePasswords, &TFormMain::ActionSavePasswordsExecute);
    Bind(FUi->ActionSettings, &TFormMain::ActionSettingsExecute);
    Bind(FUi->ActionClose, &TFormMain::ActionCloseExecute);
    Bind(FUi->ActionGenerate, &TFormMain::ActionGenerateExecute);
    Bind(FUi->ActionCopyPasswords, &TFormMain::ActionCopyPasswordsExecute);
    Bind(FUi->ActionCopyAllPasswords, &TFormMain::ActionCopyAllPasswordsExecute);
    Bind(FUi->ActionCheckUniqueness, &TFormMain::ActionCheckUniquenessExecute);
    Bind(FUi->ActionUpperCase, &TFormMain::ActionUpperCaseExecute);
    Bind(FUi->ActionLowerCase, &TFormMain::ActionLowerCaseExecute);
    Bind(FUi->ActionRandomCase, &TFormMain::ActionRandomCaseExecute);
    Bind(FUi->ActionSelectAll, &TFormMain::ActionSelectAllExecute);
    Bind(FUi->ActionWebsite, &TFormMain::ActionWebsiteExecute);
    Bind(FUi->ActionForum, &TFormMain::ActionForumExecute);
    Bind(FUi->ActionVersionHistory, &TFormMain::ActionVersionHistoryExecute);
    Bind(FUi->ActionAbout, &TFormMain::ActionAboutExecute);
    Bind(FUi->MI_CommandLineHelp, &TFormMain::MI_CommandLineHelpClick);

    // BB_Generate shows and runs ActionGenerate, also after the action's text is translated.
    const auto SyncGenerateButton = [this] {
        FUi->BB_Generate->setText(FUi->ActionGenerate->text());
        FUi->BB_Generate->setIcon(FUi->ActionGenerate->icon());
        FUi->BB_Generate->setEnabled(FUi->ActionGenerate->isEnabled());
    };
    connect(FUi->ActionGenerate, &QAction::changed, this, SyncGenerateButton);
    SyncGenerateButton();
    connect(FUi->BB_Generate, &QPushButton::clicked, FUi->ActionGenerate, &QAction::trigger);

    connect(FUi->Edit_CustomChars, &QLineEdit::textChanged, this,
            [this](const QString& Text) { RunGuarded([&] { Edit_CustomCharsChange(Text); }, this); });
    connect(FUi->CB_CustomFormat, &QComboBox::editTextChanged, this,
            [this](const QString& Text) { RunGuarded([&] { CB_CustomFormatChange(Text); }, this); });
    connect(FUi->SpeedButton_SelectWordListFile, &QToolButton::clicked, this,
            [this] { RunGuarded([this] { SpeedButton_SelectWordListFileClick(); }, this); });

    // Select All's update event: Qt has no idle-time action update, but only a focus change can
    // change its answer.
    connect(qApp, &QApplication::focusChanged, this, &TFormMain::ActionSelectAllUpdate);
    ActionSelectAllUpdate();
}

void TFormMain::ConnectStrengthIndicator()
{
    // In the status bar, so the parameter column keeps its designed layout.
    FStrengthIndicator = new TStrengthIndicator(this);
    FStrengthIndicator->setObjectName(QStringLiteral("Label_Strength"));
    FStrengthIndicator->setIndent(FUi->Layout_Main->contentsMargins().left());
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->addWidget(FStrengthIndicator);
    FStrengthIndicator->SetGeneratorFactory(
        [this](const TGenerationParameters& Parameters) { return CreateGenerator(Parameters); });
    ConnectStrengthChanges(this, this, [this] { ParametersChanged(); });
}

void TFormMain::ConnectClipboardClearer()
{
    // At the far end of the status bar, away from the strength figure.
    auto* Countdown = new QLabel(this);
    Countdown->setObjectName(QStringLiteral("Label_ClipboardCountdown"));
    statusBar()->addPermanentWidget(Countdown);
    FClipboardClearer = new TClipboardClearer(Countdown, this);
}

void TFormMain::ConnectGenerationRun()
{
    FGenerationRun = new TGenerationRun(this);
    FGenerationProgress = new TGenerationProgress(FGenerationRun, this);
    PlaceGenerationProgress();
    connect(FGenerationRun, &TGenerationRun::Ended, this, [this] { RunGuarded([this] { GenerationEnded(); }, this); });
}

void TFormMain::ConnectAnnouncements()
{
    FAnnouncer = new TAnnouncer(this);
    connect(FClipboardClearer, &TClipboardClearer::Said, FAnnouncer, &TAnnouncer::Announce);
    connect(FRuleField, &TRuleField::ErrorShown, FAnnouncer, &TAnnouncer::Announce);
    // The strength once it settles, and only when it changed: typing a length or a character set
    // changes it at every key. The figure the window opens with goes unsaid.
    auto* StrengthPause = new QTimer(this);
    StrengthPause->setSingleShot(true);
    StrengthPause->setInterval(StrengthAnnouncementPause);
    auto Said = std::make_shared<std::optional<QString>>();
    connect(FStrengthIndicator, &TStrengthIndicator::FigureShown, StrengthPause, [StrengthPause, Said](const QString& Text) {
        if (*Said)
            StrengthPause->start();
        else
            *Said = Text;
    });
    connect(StrengthPause, &QTimer::timeout, this, [this, Said] {
        const QString Text = FStrengthIndicator->text();
        if (std::exchange(**Said, Text) != Text)
            FAnnouncer->Announce(Text);
    });
}

void TFormMain::AnnounceList(const QPlainTextEdit* Lines)
{
    const int Count = Lines->document()->isEmpty() ? 0 : Lines->document()->blockCount();
    FAnnouncer->Announce(FormatMessage(sPasswordsGenerated.Text(Count), {QString::number(Count)}));
}

void TFormMain::PlaceGenerationProgress()
{
    // Over the Generate button, which waits meanwhile, and not in the status bar: screen readers
    // leave a status bar's progress bars unsaid.
    auto* Place = new QWidget(FUi->CentralWidget);
    Place->setObjectName(QStringLiteral("Panel_GenerateOrProgress"));
    delete FUi->Layout_Parameters->replaceWidget(FUi->BB_Generate, Place);
    auto* Stack = new QStackedLayout(Place);
    Stack->setStackingMode(QStackedLayout::StackAll);
    Stack->setContentsMargins(0, 0, 0, 0);
    Stack->addWidget(FUi->BB_Generate);
    Stack->addWidget(FGenerationProgress);
    FGenerationProgress->setAutoFillBackground(true);
    FGenerationProgress->raise();
    FGenerationProgress->SetRunning(false);
}

void TFormMain::ParametersChanged()
{
    FStrengthIndicator->SetParameters(ParametersToGenerate());
}

void TFormMain::FormCreate()
{
    // First: the parameters read it from here on, and its error row counts for the window's size.
    // What password rules decide instead of the class switches, custom characters and template.
    FRuleField = new TRuleField(FUi->Edit_PasswordRules, FUi->Label_PasswordRulesError, SiteRulesFile(DataFolder()),
                                RuleOverriddenControls(this));
    FRuleField->HoldLength(FUi->SpinEdit_PasswordLength);
    SetSizeConstraints();
    FillWordCaseItems(FUi->ComboBox_WordCase);
    SetGeneratorType(gtCharacters);
    // Before the word lists: they are shown by the names of their languages in their own words.
    // The catalogue is the one the program speaks from.
    const QString LanguagesFolder = Languages.LanguagesFolder().isEmpty() ? DataFolder() + QLatin1String("Languages")
                                                                          : Languages.LanguagesFolder();
    Languages.ScanLanguages(LanguagesFolder, LanguagesFolder + QDir::separator() + QLatin1String("Flags"));
    FillWordListItems();
    // A child: it outlives every event the window sends while it is destroyed, and goes with it.
    (new TFormLocationTracker(Settings.MainLocation, this))->setParent(this);
    LoadFromSettings();
    auto* Profiles = new TProfilesMenu(FUi->MI_Profiles, FUi->ActionSaveProfile, FUi->ActionManageProfiles, this);
    Profiles->CurrentParameters = [this] { return GenerationParameters(); };
    Profiles->ShowProfile = [this](const TSavedGeneration& Generation) { LoadFromKeys(Generation); };

    Languages.SetOnLanguageSelected(
        [this](const QString& LangCode) { RunGuarded([&] { LanguageSelected(LangCode); }, this); });
    Languages.SetOnHowToTranslate([this](QObject* Sender) { RunGuarded([&] { HowToTranslate(Sender); }, this); });
    BuildLanguageMenu(Languages, FUi->MI_Language, &ImageList_Languages);
    AddMissingMnemonics(FUi->MI_Language);
}

void TFormMain::LanguageSelected(const QString& LangCode)
{
    // Exact comparison: a stored "DE" chosen again as "de" is stored anew.
    if (Settings.LanguageCode == LangCode)
        return;
    Settings.LanguageCode = LangCode;
    ShowMessage(TMessageKind::Information, Languages.LanguageSelectedNotice(LangCode), this);
}

void TFormMain::HowToTranslate(QObject* Sender)
{
    Q_UNUSED(Sender);
    ShellOpen(WebsiteUrl(QStringLiteral("/wiki/Localization")));
}

void TFormMain::SetSizeConstraints()
{
    // Both pages put their controls in one column, whatever the length of the translated labels.
    int LabelWidth = 0;
    for (QGridLayout* Page : {FUi->Layout_Characters, FUi->Layout_Words})
        for (int Row = 0; Row < Page->rowCount(); ++Row)
            // Labels of a row of their own span the columns and do not count.
            if (const QLayoutItem* Item = Page->itemAtPosition(Row, 0);
                Item && Item->widget() && Item->widget()->inherits("QLabel") && Page->itemAtPosition(Row, 1) != Item)
                LabelWidth = std::max(LabelWidth, Item->sizeHint().width());
    FUi->Layout_Characters->setColumnMinimumWidth(0, LabelWidth);
    FUi->Layout_Words->setColumnMinimumWidth(0, LabelWidth);

    // The designed client area, or more where the fonts of this desktop need it, and wide enough
    // that a passphrase of five long words shows whole in the text area.
    resize(QSize(600, 369 + menuBar()->sizeHint().height()).expandedTo(minimumSizeHint()));
    layout()->activate();
    FUi->CentralWidget->layout()->activate();
    if (const int Missing = PassphraseTextAreaWidth() - FUi->Memo_Passwords->width(); Missing > 0) {
        resize(width() + Missing, height());
        layout()->activate();
        FUi->CentralWidget->layout()->activate();
    }
    // The parameters side can never be cut off; the text area may shrink to nothing.
    const int TextAreaLeft = FUi->Memo_Passwords->mapTo(this, QPoint(0, 0)).x();
    setMinimumSize(TextAreaLeft, height());
    // Centred when first shown, unless the location tracker puts it where the user left it.
    QRect Bounds = geometry();
    Bounds.moveCenter(screen()->availableGeometry().center());
    move(Bounds.topLeft());
}

int TFormMain::PassphraseTextAreaWidth() const
{
    // Five words of ten letters, their four delimiters, a digit and a symbol: longer than nearly
    // every passphrase of the shipped lists.
    constexpr int PassphraseColumns = 5 * 10 + 4 + 2;
    const QPlainTextEdit* Memo = FUi->Memo_Passwords;
    const int Text = Memo->fontMetrics().horizontalAdvance(QString(PassphraseColumns, u'M'));
    const int Margins = 2 * int(std::ceil(Memo->document()->documentMargin())) + Memo->cursorWidth();
    return Text + Margins + 2 * Memo->frameWidth() + Memo->verticalScrollBar()->sizeHint().width();
}

namespace {
const TGenerationField& GeneratorTypeField()
{
    return *FindGenerationField(u"GeneratorType");
}
} // namespace

TGeneratorType TFormMain::GetGeneratorType() const
{
    return TGeneratorType(std::get<std::int32_t>(FieldControlValue(this, GeneratorTypeField())));
}

void TFormMain::SetGeneratorType(TGeneratorType Type)
{
    TSavedGeneration Shown;
    Shown.Keys.GeneratorType = Type;
    ShowFieldControl(this, GeneratorTypeField(), Shown);
}

void TFormMain::FillWordListItems()
{
    QComboBox* Box = FUi->ComboBox_WordListName;
    // With no list saved the words are of the language the window speaks: a choice of its own,
    // first, saved as no list.
    FDefaultWordList = WordListOfLanguage(Languages.InterfaceLanguageCode());
    Box->addItem(FormatMessage(sDefaultWordList.Text(), {Languages.NativeNameOf(FDefaultWordList)}), QString());
    QStringList WordLists;
    ListWordLists(WordLists);
    // Shown in their own language, saved by their files' names.
    for (const QString& Name : WordLists)
        Box->addItem(Languages.NativeNameOf(Name), Name);
}

TGenerationParameters TFormMain::GenerationParameters() const
{
    TGenerationParameters P;
    ReadFieldControls(this, P);
    return P;
}

TGenerationParameters TFormMain::ParametersToGenerate() const
{
    TGenerationParameters P = GenerationParameters();
    if (P.WordListName.trimmed().isEmpty())
        P.WordListName = FDefaultWordList;
    return P;
}

std::unique_ptr<TPwdGen> TFormMain::CreateGenerator(const TGenerationParameters& Parameters) const
{
    // The field's own words, the ones shown beside it: they also say when a website is not listed.
    if (const QString Error = FRuleField->RulesError(); RulesApply(Parameters) && !Error.isEmpty())
        throw EVornakError(Error);
    return ::CreateGenerator(Parameters);
}

void TFormMain::GeneratePasswords(QPlainTextEdit* Lines)
{
    // The actions that start a run are disabled meanwhile; this also holds for a direct call.
    if (FGenerationRun->IsRunning())
        return;
    // The spin edit holds it to its field's range.
    const int Count = FUi->SpinEdit_NumberOfPasswords->value();
    const TBusyCursor Busy;
    // Built here, so that its refusals show at once; without a generator nothing is made, and
    // the list stays as it is.
    std::unique_ptr<TPwdGen> Generator = CreateGenerator(ParametersToGenerate());
    if (!Generator)
        return;
    // The text is built once and set in one call: appending line by line redraws and relayouts
    // the text area every time.
    if (!MayTakeLongerThanAMoment(*Generator, Count)) {
        {
            const TUpdateBracket Update(Lines);
            Lines->setPlainText(GeneratePasswordText(*Generator, Count, u"\n"));
        }
        AnnounceList(Lines);
        return;
    }
    FGenerationTarget = Lines;
    // A run done within the moment has ended (and filled Lines) when Start returns.
    FGenerationRun->Start(std::move(Generator), Count, GenerationMoment);
    ShowGenerationRunning(FGenerationRun->IsRunning());
    if (FGenerationRun->IsRunning())
        FAnnouncer->Announce(FormatMessage(sGeneratingPasswords.Text(Count), {QString::number(Count)}));
}

void TFormMain::GenerationEnded()
{
    ShowGenerationRunning(false);
    const std::optional<QString> Text = FGenerationRun->TakeResult();
    if (!Text)
        FAnnouncer->Announce(sGenerationCancelled.Text());
    if (!Text || !FGenerationTarget)
        return;
    {
        const TUpdateBracket Update(FGenerationTarget);
        FGenerationTarget->setPlainText(*Text);
    }
    AnnounceList(FGenerationTarget);
}

void TFormMain::ShowGenerationRunning(bool Running)
{
    // The keyboard stays where it was: on Cancel while the run goes, back on Generate after it.
    const bool OnGenerate = FUi->BB_Generate->hasFocus();
    const bool OnCancel = FGenerationProgress->isAncestorOf(focusWidget());
    // The parameters stay usable: the run has its own generator, and they are the next run's.
    // The list is the run's to replace: editing it meanwhile would be lost, so it is read-only.
    for (QAction* Action :
         {FUi->ActionGenerate, FUi->ActionSavePasswords, FUi->ActionCopyPasswords, FUi->ActionCopyAllPasswords,
          FUi->ActionCheckUniqueness, FUi->ActionUpperCase, FUi->ActionLowerCase, FUi->ActionRandomCase})
        Action->setEnabled(!Running);
    FUi->Memo_Passwords->setReadOnly(Running);
    FGenerationProgress->SetRunning(Running);
    if (Running && OnGenerate)
        FGenerationProgress->setFocus();
    else if (!Running && OnCancel)
        FUi->BB_Generate->setFocus();
}

QStringList TFormMain::PasswordLines() const
{
    // The raw text keeps every character as generated (the plain text would turn a no-break
    // space into a space); its blocks are separated by the paragraph separator.
    QStringList Lines = FUi->Memo_Passwords->document()->toRawText().split(QChar::ParagraphSeparator);
    if (Lines.last().isEmpty())
        Lines.removeLast();
    return Lines;
}

TFormAbout* TFormMain::AboutDialog()
{
    if (!FFormAbout)
        FFormAbout = new TFormAbout(this);
    return FFormAbout;
}

TFormSettings* TFormMain::SettingsDialog()
{
    if (!FFormSettings)
        FFormSettings = new TFormSettings(this);
    return FFormSettings;
}

TFormCommandLineHelp* TFormMain::CommandLineHelpDialog()
{
    if (!FFormCommandLineHelp)
        FFormCommandLineHelp = new TFormCommandLineHelp(NameFromLabel(FUi->MI_CommandLineHelp->text()), this);
    return FFormCommandLineHelp;
}

void TFormMain::LoadFromSettings()
{
    LoadFromKeys(SavedGeneration());
}

void TFormMain::LoadFromKeys(const TSavedGeneration& Generation)
{
    // The loaded length as it is, not held to the rules shown until now.
    FRuleField->ReleaseLength();
    // A site stands for the rules the shipped list gives it now.
    TSavedGeneration Shown = Generation;
    ApplySavedSite(Shown, FRuleField->Sites());
    ShowFieldControls(this, Shown);
    // Also when no control changed: the figure follows the loaded values.
    ParametersChanged();
}

void TFormMain::SaveToSettings()
{
    StoreSavedGeneration(SavedGenerationOf(GenerationParameters()));
}

void TFormMain::paintEvent(QPaintEvent* Event)
{
    QMainWindow::paintEvent(Event);
    if (std::exchange(FPainted, true))
        return;
    // Queued: the painted frame reaches the screen before the icons are looked up.
    QTimer::singleShot(0, this, &TFormMain::AddIcons);
}

void TFormMain::AddIcons()
{
    qApp->setWindowIcon(ProgramIcon());
    FUi->ActionGenerate->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    FUi->SpeedButton_SelectWordListFile->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    for (QLineEdit* Edit : {FUi->Edit_PasswordRules, FUi->Edit_ExcludedChars})
        Edit->setClearButtonEnabled(true);
}

void TFormMain::closeEvent(QCloseEvent* Event)
{
    // FormCloseQuery: a run still going is given up, the controls are stored, and closing is
    // always allowed.
    FGenerationRun->Stop();
    ShowGenerationRunning(false);
    RunGuarded([this] { SaveToSettings(); }, this);
    Event->accept();
}

void TFormMain::KeepQtDialogSettings()
{
    if (!FQtDialogSettings)
        FQtDialogSettings.emplace();
}

QFileDialog* TFormMain::OpenDialog()
{
    if (!FOpenDialog) {
        KeepQtDialogSettings();
        FOpenDialog = new QFileDialog(this);
        FOpenDialog->setObjectName(QStringLiteral("OpenDialog"));
        FOpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
        FOpenDialog->setFileMode(QFileDialog::ExistingFile);
    }
    return FOpenDialog;
}

QFileDialog* TFormMain::SaveDialog()
{
    if (!FSaveDialog) {
        KeepQtDialogSettings();
        FSaveDialog = new QFileDialog(this);
        FSaveDialog->setObjectName(QStringLiteral("SaveDialog"));
        FSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
        FSaveDialog->setFileMode(QFileDialog::AnyFile);
    }
    return FSaveDialog;
}

void TFormMain::ActionGenerateExecute()
{
    GeneratePasswords(FUi->Memo_Passwords);
}

void TFormMain::ActionCloseExecute()
{
    close();
}

void TFormMain::ActionWebsiteExecute()
{
    ShellOpen(WebsiteUrl(QStringLiteral("/")));
}

void TFormMain::ActionForumExecute()
{
    ShellOpen(QStringLiteral(VORNAK_FORUM_URL));
}

void TFormMain::ActionVersionHistoryExecute()
{
    // Started from a desktop menu, the working directory is rarely the program folder: look in
    // the data folder second. When neither has the file, the bare name goes out and the warning names it.
    QString Target = HistoryFileName;
    if (!QFileInfo(QDir::current(), HistoryFileName).isFile()) {
        const QString Beside = DataFolder() + HistoryFileName;
        if (QFileInfo(Beside).isFile())
            Target = Beside;
    }
    ShellOpen(Target);
}

// The whole command-line help, as --help prints it. Not modal, like About: one may read it while
// trying the options out.
void TFormMain::MI_CommandLineHelpClick()
{
    TFormCommandLineHelp* Help = CommandLineHelpDialog();
    Help->show();
    Help->raise();
    Help->activateWindow();
}

void TFormMain::Edit_CustomCharsChange(const QString& Text)
{
    FUi->CB_UseCustomChars->setChecked(!Text.isEmpty());
}

void TFormMain::CB_CustomFormatChange(const QString& Text)
{
    FUi->CB_UseCustomFormat->setChecked(!Text.isEmpty());
}

void TFormMain::SpeedButton_SelectWordListFileClick()
{
    QFileDialog* Dialog = OpenDialog();
    // Only the first time: afterwards the dialog reopens where the user last was.
    if (!FOpenDialogHasFolder && !GetWordListFolder().isEmpty()) {
        Dialog->setDirectory(GetWordListFolder());
        FOpenDialogHasFolder = true;
    }
    Dialog->setDefaultSuffix(QString());
    Dialog->setNameFilters(
        DialogNameFilters({sFilterWordList.Text(), sFilterTextFiles.Text(), sFilterAllFiles.Text()},
                          {QStringLiteral("*.wordlist"), QStringLiteral("*.txt"), QStringLiteral("*.*")}));
    if (Dialog->exec() != QDialog::Accepted || Dialog->selectedFiles().isEmpty())
        return;
    FUi->ComboBox_WordListName->setEditText(QDir::toNativeSeparators(Dialog->selectedFiles().first()));
}

// Handlers filled by the list tools (save, uniqueness, the case actions, select all) and by the
// dialogs (Settings, About). The actions, their captions and shortcuts exist already.

void TFormMain::ActionSavePasswordsExecute()
{
    QFileDialog* Dialog = SaveDialog();
    Dialog->setDefaultSuffix(QStringLiteral("txt"));
    Dialog->setNameFilters(DialogNameFilters({sFilterTextFiles.Text(), sFilterAllFiles.Text()},
                                             {QStringLiteral("*.txt"), QStringLiteral("*.*")}));
    if (!FSaveFileName.isEmpty())
        Dialog->selectFile(FSaveFileName);
    else
        Dialog->setDirectory(SaveDialogFolder());
    if (Dialog->exec() != QDialog::Accepted || Dialog->selectedFiles().isEmpty())
        return;
    FSaveFileName = Dialog->selectedFiles().first();
    Options.SaveFolder = QDir::toNativeSeparators(QFileInfo(FSaveFileName).absolutePath());
    // The same saving as --file: replaced in one step, so a failed save leaves the old file whole.
    QString ErrorText;
    if (!SaveLinesToFile(PasswordLines(), FSaveFileName, &ErrorText))
        throw EVornakError(ErrorText);
}

void TFormMain::ActionCopyPasswordsExecute()
{
    // What is selected, else the one password on the cursor's line: users copy the password they
    // are about to use, not the whole list.
    const QTextCursor Cursor = FUi->Memo_Passwords->textCursor();
    const QString Text = Cursor.hasSelection()
                             ? Cursor.selection().toRawText().replace(QChar::ParagraphSeparator, QLatin1String("\r\n"))
                             : Cursor.block().text();
    if (!Text.isEmpty())
        CopySecretText(Text);
}

void TFormMain::ActionCopyAllPasswordsExecute()
{
    CopySecretText(PasswordLines().join(QStringLiteral("\r\n")));
}

void TFormMain::ActionCheckUniquenessExecute()
{
    QString Duplicate;
    if (FindDuplicateLine(PasswordLines(), true, Duplicate))
        ShowMessage(TMessageKind::Information, sPasswordsAreUnique.Text(), this);
    else
        ShowMessage(TMessageKind::Warning, sFoundDuplicated.Text() + QStringLiteral("\r\n\r\n") + Duplicate, this);
}

void TFormMain::ConvertPasswordLines(void (*Convert)(QStringList& Lines))
{
    QPlainTextEdit* Memo = FUi->Memo_Passwords;
    const TUpdateBracket Update(Memo);
    QStringList Lines = PasswordLines();
    Convert(Lines);
    QString Text = Lines.join(u'\n');
    if (Memo->document()->toRawText().endsWith(QChar::ParagraphSeparator))
        Text += u'\n';

    // One edit through the cursor rather than setPlainText, which would clear the undo history:
    // Ctrl+Z takes a conversion back. Selection and scroll position stay where the user had them.
    const int Anchor = Memo->textCursor().anchor();
    const int Position = Memo->textCursor().position();
    const int Horizontal = Memo->horizontalScrollBar()->value();
    const int Vertical = Memo->verticalScrollBar()->value();
    QTextCursor Cursor(Memo->document());
    Cursor.beginEditBlock();
    Cursor.select(QTextCursor::Document);
    Cursor.insertText(Text);
    Cursor.endEditBlock();
    const int End = Cursor.position();
    Cursor.setPosition(std::min(Anchor, End));
    Cursor.setPosition(std::min(Position, End), QTextCursor::KeepAnchor);
    Memo->setTextCursor(Cursor);
    Memo->horizontalScrollBar()->setValue(Horizontal);
    Memo->verticalScrollBar()->setValue(Vertical);
}

void TFormMain::ActionUpperCaseExecute()
{
    ConvertPasswordLines(UpperCaseLines);
}

void TFormMain::ActionLowerCaseExecute()
{
    ConvertPasswordLines(LowerCaseLines);
}

void TFormMain::ActionRandomCaseExecute()
{
    ConvertPasswordLines(RandomCaseLines);
}

namespace {
// The focused control when it is edit-like: a one-line edit, a spin edit or the text area. The
// line edit inside an editable combo box does not count, the one inside a spin edit stands for it.
QWidget* EditLikeControl(QWidget* Focused)
{
    if (!Focused)
        return nullptr;
    QWidget* Parent = Focused->parentWidget();
    if (qobject_cast<QLineEdit*>(Focused)) {
        if (qobject_cast<QAbstractSpinBox*>(Parent))
            return Parent;
        return qobject_cast<QComboBox*>(Parent) ? nullptr : Focused;
    }
    if (qobject_cast<QAbstractSpinBox*>(Focused) || qobject_cast<QPlainTextEdit*>(Focused))
        return Focused;
    return nullptr;
}
} // namespace

void TFormMain::ActionSelectAllExecute()
{
    QWidget* Control = EditLikeControl(focusWidget());
    if (auto* Edit = qobject_cast<QLineEdit*>(Control))
        Edit->selectAll();
    else if (auto* Spin = qobject_cast<QAbstractSpinBox*>(Control))
        Spin->selectAll();
    else if (auto* Memo = qobject_cast<QPlainTextEdit*>(Control))
        Memo->selectAll();
}

void TFormMain::ActionSelectAllUpdate()
{
    FUi->ActionSelectAll->setEnabled(EditLikeControl(focusWidget()) != nullptr);
}

void TFormMain::ActionSettingsExecute()
{
    SettingsDialog()->exec();
}

void TFormMain::ActionAboutExecute()
{
    // Not modal: the user may keep working in both windows; asked again, it comes to the front.
    TFormAbout* About = AboutDialog();
    About->show();
    About->raise();
    About->activateWindow();
}
