// SPDX-License-Identifier: GPL-3.0-or-later
// The language catalogue: the .po files of the Languages folder with their header facts and flags,
// the start-up choice of the language with its reading direction, and what a choice in the
// Language menu (ui/uLanguageMenu.h) raises.
#pragma once

#include "base/uResourceStrings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QObject;

// One translation file. The last six fields are the values of its header entry; a field the file
// does not supply is empty.
struct TLanguageInfo
{
    QString FileName;           // full path of the .po file
    QString Code;               // from the file name, letter case kept
    QString FlagFileName;       // empty when the header names no country
    QString Country;            // X-Country
    QString CountryName;        // X-Country-Name
    QString Language;           // Language (kept, shown nowhere)
    QString LanguageName;       // X-Language-Name
    QString LanguageNameNative; // X-Language-Name-Native
    QString Translators;        // X-Translators
};

// Lists the files of one folder (no subfolders) whose names end in NameSuffix, ASCII case ignored:
// the mask "*" + NameSuffix, with the suffix taken literally so that a language code from the
// command line cannot widen the search. Files come in the order the file system lists them.
class TFileSearcher
{
public:
    virtual ~TFileSearcher() = default;
    void Search(const QString& Folder, const QString& NameSuffix);

protected:
    virtual void DoFileFound(const QString& FileName) = 0;
    void Stop() { FStopped = true; }

private:
    bool FStopped = false;
};

// Keeps the first match only.
class TFirstFileSearcher : public TFileSearcher
{
public:
    QString FileName() const { return FFileName; }
    bool Found() const { return FFound; }

protected:
    void DoFileFound(const QString& FileName) override;

private:
    QString FFileName;
    bool FFound = false;
};

// Appends every match to a list it does not own.
class TListFileSearcher : public TFileSearcher
{
public:
    explicit TListFileSearcher(QStringList& List) : FList(List) {}

protected:
    void DoFileFound(const QString& FileName) override { FList.append(FileName); }

private:
    QStringList& FList;
};

// The first "*.<Code>.po" of the folder; false (and an empty FileName) when there is none or Code is empty.
bool FindLanguageFile(const QString& Folder, const QString& Code, QString& FileName);
// Appends the full path of every "*.po" of the folder.
void FindLanguageFiles(const QString& Folder, QStringList& List);
// "Main.pt_BR.po" gives pt_BR; a name without two extensions, or not ending in .po, gives "".
QString LanguageCodeFromFileName(const QString& FileName);
// The pieces of the header entry's msgstr, one item per quoted line. False when the file has no
// header entry or cannot be read.
bool ReadPOHeader(const QString& FileName, QStringList& Lines);
// The header's escapes: \" \\ \t, \n as CR LF; any other escaped character stands for itself.
QString UnescapePOString(const QString& Text);
// The facts of one file; false when its name carries no code or it has no header entry.
bool ReadLanguageInfo(const QString& FileName, TLanguageInfo& Info);
// <FlagsFolder>/<country in lower case>.png; whether it exists is not tested.
QString FlagFileNameOf(const QString& FlagsFolder, const QString& Country);
// The part of a language ID before its first "_" (pt_BR gives pt); "" when it has none.
QString ExtractLanguagePart(const QString& LanguageID);
// True for the languages written right to left (ar, he, fa, ur, ...), by the part of the ID before
// its first "-", "_", "." or "@" (ar_SA.UTF-8 is Arabic).
bool IsRightToLeftLanguage(const QString& LanguageID);

// The texts of the Language menu and of the notice after a choice.
extern TResourceString sOriginalEnglish;
extern TResourceString sAutodetect;
extern TResourceString sHowToTranslate;
extern TResourceString sLanguageChanged;
extern TResourceString sLanguageLabel;
extern TResourceString sTranslatorsLabel;

class TLanguages
{
public:
    // The codes of the built-in English and of the automatic choice.
    static const QString DefaultCode;
    static const QString AutomaticCode;

    using TOnLanguageSelected = std::function<void(const QString& LangCode)>;
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    // Creates no GUI object: the process-wide catalogue exists before the application object.
    TLanguages();
    ~TLanguages();
    TLanguages(const TLanguages&) = delete;
    TLanguages& operator=(const TLanguages&) = delete;

    // The settings handed to Initialize, an empty language as "AUTOMATIC", an empty direction as "AUTO".
    QString LanguageCode() const { return FLanguageCode; }
    // The folder handed to Initialize; empty before it.
    QString LanguagesFolder() const { return FLanguagesFolder; }
    QString BiDiCode() const { return FBiDiCode; }
    // The catalogue in display order; empty until ScanLanguages.
    const QList<TLanguageInfo>& LanguageList() const { return FLanguageList; }

    // Raised with the code of the chosen language item.
    const TOnLanguageSelected& OnLanguageSelected() const { return FOnLanguageSelected; }
    void SetOnLanguageSelected(TOnLanguageSelected Handler) { FOnLanguageSelected = std::move(Handler); }
    // Raised by "How to translate?"; without a handler that item is not built.
    const TNotifyEvent& OnHowToTranslate() const { return FOnHowToTranslate; }
    void SetOnHowToTranslate(TNotifyEvent Handler) { FOnHowToTranslate = std::move(Handler); }

    // Catalogue.
    void ScanLanguages(const QString& LanguagesFolder, const QString& FlagsFolder);
    // By language name, then country name, then code; locale-aware and without case.
    void SortLanguages();
    // The first record of the code in display order; false for AUTOMATIC and DEFAULT.
    bool FindLanguage(const QString& Code, TLanguageInfo& Info) const;
    // A language's name in its own words by its name in English ("German" gives "Deutsch", ASCII
    // case ignored); the name itself when no language of the catalogue has it or its own is missing.
    QString NativeNameOf(const QString& LanguageName) const;
    // "German - Deutsch", "German", or "[de]" when the file names no language.
    static QString GetLanguageCaption(const TLanguageInfo& Info);

    // Start-up: chooses the language (setting, else --LANG, LANG, system locale), installs its
    // translation and Qt's own texts, and works out the reading direction. Call it once, after the
    // application object exists and before any window is built.
    void Initialize(const QString& LanguagesFolder, const QString& LanguageCode, const QString& BiDiCode);
    // The reading direction Initialize chose for the windows; none when the setting names no
    // direction (the application's stays). The window library applies it before the first window.
    std::optional<Qt::LayoutDirection> LayoutDirection() const { return FLayoutDirection; }
    // The code of the translation Initialize installed ("de" for Vornak.de.po); empty while the
    // program speaks its built-in English.
    QString InterfaceLanguageCode() const { return FInterfaceLanguageCode; }
    // The language --LANG asked for when no catalogue has it (the program then speaks English);
    // empty otherwise.
    QString UnavailableLanguage() const { return FUnavailableLanguage; }
    bool DetectLanguage(QString& LanguageID, QString& LanguageCode) const;
    // True when the program's translation file (by ID, else by FallbackCode) was found and installed.
    bool LoadTranslation(const QString& LanguagesFolder, const QString& LanguageID, const QString& FallbackCode);

    // The restart notice for a newly chosen code, with the language's caption and translators when
    // the catalogue knows it.
    QString LanguageSelectedNotice(const QString& LangCode) const;

private:
    QString FLanguagesFolder;
    QString FLanguageCode;
    QString FBiDiCode;
    std::optional<Qt::LayoutDirection> FLayoutDirection;
    QString FInterfaceLanguageCode;
    QString FUnavailableLanguage;
    TOnLanguageSelected FOnLanguageSelected;
    TNotifyEvent FOnHowToTranslate;
    QList<TLanguageInfo> FLanguageList;
};

// The one catalogue of the process.
extern TLanguages Languages;
