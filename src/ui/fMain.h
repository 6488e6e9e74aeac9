// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the parameter pages, the password list, the actions and menus, the exchange
// of values with Settings, and the generation pipeline that both the window and the batch mode use.
#pragma once

#include "base/uResourceStrings.h"
#include "generator/uGenerationParameters.h"
#include "ui/uImageList.h"
#include "ui/uQtDialogSettings.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class QFileDialog;
class QPlainTextEdit;
class TFormAbout;
class TFormCommandLineHelp;
class TFormSettings;
class TAnnouncer;
class TClipboardClearer;
class TGenerationProgress;
class TGenerationRun;
class TRuleField;
class TStrengthIndicator;
struct TSavedGeneration;

namespace Ui {
class TFormMain;
}

extern TResourceString sFilterWordList;
extern TResourceString sFilterTextFiles;
extern TResourceString sFilterAllFiles;
extern TResourceString sPasswordsAreUnique;
extern TResourceString sFoundDuplicated;

class TFormMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFormMain(QWidget* Parent = nullptr);
    ~TFormMain() override;

    // The type of the active page; gtNone for any other.
    TGeneratorType GetGeneratorType() const;
    // Activates the page of the type; any other type changes nothing.
    void SetGeneratorType(TGeneratorType Type);
    // Every parameter as the controls hold it, the active page as the generator type.
    TGenerationParameters GenerationParameters() const;
    // The same as a generation uses them: no list named is the list of the language (shown in the
    // word list field while it is empty).
    TGenerationParameters ParametersToGenerate() const;
    // A generator for Parameters, or none for gtNone. Throws EVornakError when they cannot
    // produce a password, in the rule field's words when its rules are at fault.
    std::unique_ptr<TPwdGen> CreateGenerator(const TGenerationParameters& Parameters) const;
    // Fills Lines with SpinEdit_NumberOfPasswords passwords, one per line, without a line break
    // after the last. On an error Lines keeps its content and the error propagates. A run that
    // may take longer than a moment goes on in the background, with its progress and Cancel in
    // the status bar, and fills Lines when it ends; while it goes, this does nothing.
    void GeneratePasswords(QPlainTextEdit* Lines);

    // The lines of Memo_Passwords, one per text block; the empty piece after a final line break
    // is not a line, so an empty text has no lines.
    QStringList PasswordLines() const;

    // The About and Settings dialogs, owned by this window, are made when first shown: the first
    // paint of the window does not wait for them.
    TFormAbout* AboutDialog();
    TFormSettings* SettingsDialog();
    TFormCommandLineHelp* CommandLineHelpDialog();

    void LoadFromSettings();
    void SaveToSettings();
    // The controls from generation keys as Settings.ini holds them, and the password rules (by
    // their site's domain while the shipped list has the site); a profile is shown the same way.
    void LoadFromKeys(const TSavedGeneration& Generation);

    // The file dialogs are made on first use (they cost start-up time a batch run never needs)
    // and then kept, so they reopen in the folder and with the name the user chose last.
    QFileDialog* OpenDialog();
    QFileDialog* SaveDialog();

protected:
    void closeEvent(QCloseEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    // FormCreate: the creation steps in their order.
    void FormCreate();
    // The word lists of the folder, after the one used while none is saved.
    void FillWordListItems();
    void ConnectActions();
    void ConnectStrengthIndicator();
    void ConnectClipboardClearer();
    void ConnectGenerationRun();
    void PlaceGenerationProgress();
    // What changes away from the focus is told to screen readers through the announcer.
    void ConnectAnnouncements();
    void AnnounceList(const QPlainTextEdit* Lines);
    // The icons, which look up the icon theme and load image plugins: after the first frame, so
    // that the window shows without waiting for them.
    void AddIcons();
    // Hands the current parameters to the strength figure.
    void ParametersChanged();
    void SetSizeConstraints();
    // The width of a text area that shows a long five-word passphrase without scrolling.
    int PassphraseTextAreaWidth() const;

    // Handlers. Every action and event handler runs through RunGuarded.
    void ActionGenerateExecute();
    void ActionCloseExecute();
    void ActionWebsiteExecute();
    void ActionForumExecute();
    void ActionVersionHistoryExecute();
    void MI_CommandLineHelpClick();
    void Edit_CustomCharsChange(const QString& Text);
    void CB_CustomFormatChange(const QString& Text);
    void SpeedButton_SelectWordListFileClick();
    // The list tools and the dialogs fill these.
    void ActionSavePasswordsExecute();
    // The selected text, or the whole list with its lines joined as in a saved file, as a secret.
    void ActionCopyPasswordsExecute();
    void ActionCopyAllPasswordsExecute();
    void ActionCheckUniquenessExecute();
    void ActionUpperCaseExecute();
    void ActionLowerCaseExecute();
    void ActionRandomCaseExecute();
    void ActionSelectAllExecute();
    void ActionSelectAllUpdate();
    void ActionSettingsExecute();
    void ActionAboutExecute();
    // A background run ended: its passwords replace the list, unless it was cancelled.
    void GenerationEnded();
    // While a background run goes, what would start another or act on the list it replaces waits.
    void ShowGenerationRunning(bool Running);
    // Converts the lines of Memo_Passwords as one undoable edit, redrawn once.
    void ConvertPasswordLines(void (*Convert)(QStringList& Lines));
    // The Language menu's handlers: a new choice is stored for the next start, with a notice.
    void LanguageSelected(const QString& LangCode);
    void HowToTranslate(QObject* Sender);
    void KeepQtDialogSettings();

    std::unique_ptr<Ui::TFormMain> FUi;
    TImageList ImageList_Languages{16, 11};
    // Made with the first file dialog; the dialogs are destroyed before it puts Qt's state back.
    std::optional<TQtDialogSettingsKeeper> FQtDialogSettings;
    QFileDialog* FOpenDialog = nullptr;
    QFileDialog* FSaveDialog = nullptr;
    bool FOpenDialogHasFolder = false;
    bool FPainted = false;
    TRuleField* FRuleField = nullptr;
    TStrengthIndicator* FStrengthIndicator = nullptr;
    TClipboardClearer* FClipboardClearer = nullptr;
    TGenerationRun* FGenerationRun = nullptr;
    TGenerationProgress* FGenerationProgress = nullptr;
    TAnnouncer* FAnnouncer = nullptr;
    QPointer<QPlainTextEdit> FGenerationTarget;
    QString FSaveFileName;
    // The word list used while none is saved: the one of the language the window was made in.
    QString FDefaultWordList;
    TFormAbout* FFormAbout = nullptr;
    TFormSettings* FFormSettings = nullptr;
    TFormCommandLineHelp* FFormCommandLineHelp = nullptr;
};
