// SPDX-License-Identifier: GPL-3.0-or-later
// Installing a translation: the language ID from outside the program, the resource strings,
// the window translator (window texts by "<WINDOW CLASS>.<COMPONENT>.<PROPERTY>") and the
// translator of Qt's own texts.
#pragma once

#include "i18n/uPOFile.h"

#include <QString>
#include <QStringList>
#include <QTranslator>
#include <functional>
#include <memory>

class QObject;

// The resource strings of this unit name stand for Qt's own texts (buttons, standard dialogs).
inline constexpr const char* ToolkitUnitName = "LCLStrConsts";
// The two translatable properties of a window text.
inline const QString CaptionProperty = QStringLiteral("Caption");
inline const QString HintProperty = QStringLiteral("Hint");

// Where the language choice looks outside the program.
struct TLanguageSources
{
    QStringList Arguments; // the command line after the program name
    QString LangVariable;  // the environment variable LANG
    QString LocaleID;      // the user's default locale, such as de_DE ("en_US" when it names no language)
    QString LocaleCode;    // its language, such as de
};

// The sources of this process. Arguments need the application object.
TLanguageSources ProcessLanguageSources();
// Test seam: while a provider is installed, DetectLanguageID asks it instead of the process.
// Returns the previous provider; an empty one restores the process.
using TLanguageSourcesProvider = std::function<TLanguageSources()>;
TLanguageSourcesProvider SetLanguageSourcesProvider(TLanguageSourcesProvider Provider);

// The value of the last --LANG=x or "--LANG x" of Arguments (of the process when none are given);
// empty when there is none.
QString LanguageSwitchValue(const QStringList& Arguments);
QString LanguageSwitchValue();

// The last --LANG=x or "--LANG x" of the command line, else LANG, else the system locale (which
// alone also gives a code). True when an ID or a code was found.
bool DetectLanguageID(const TLanguageSources& Sources, QString& LanguageID, QString& LanguageCode);
bool DetectLanguageID(QString& LanguageID, QString& LanguageCode);

// Translates every resource string from the file and installs a window translator on it, replacing
// the one installed before. A file that cannot be read changes nothing and gives false: the program
// goes on untranslated.
bool InstallTranslator(const QString& FileName);
// Translates the resource strings of one unit (name compared without case) from the file; for
// ToolkitUnitName it also installs the file as the translator of Qt's own texts, which needs the
// application object. False when the file cannot be read.
bool TranslateUnitStrings(const QString& UnitName, const QString& FileName);
// Every resource string (or those of UnitName) whose translation is not empty takes it.
void TranslateResourceStrings(const TPOFile& POFile, const QString& UnitName = QString());
// Strings registered after the translations were installed (those of the window library, which
// is loaded later) take them too.
void TranslateLateResourceStrings();
// Installs Qt's own catalogue for LanguageID (qtbase_<id>.qm, or of its language part) from the
// folder (or, in a distribution's package, Qt's translations folder). Call it before the toolkit's unit strings, whose
// translator then takes precedence. False when neither has one.
bool InstallQtCatalogue(const QString& LanguageID, const QString& ProgramCatalogueFolder);
// Frees the installed translators (program end, tests). Resource strings keep their texts.
void RemoveTranslators();

// "<WINDOW CLASS>.<COMPONENT NAME>.<PROPERTY>" in upper case, or "<WINDOW CLASS>.<PROPERTY>" for the
// window's own property. Empty for an unnamed component and for a property that is not a
// translatable text (only Caption and Hint are).
QString TranslationKey(const QObject* Window, const QObject* Component, const QString& PropertyName);

// The window translator: replaces each translatable text by its catalogue entry (the walk over a
// window's texts is in the window library, ui/uWindowTranslator.h).
class TTranslator
{
public:
    explicit TTranslator(std::unique_ptr<TPOFile> POFile);
    ~TTranslator();

    const TPOFile* POFile() const { return FPOFile.get(); }
    void TranslateProperty(const QObject* Window, const QObject* Component, const QString& PropertyName,
                           QString& Content) const;

private:
    std::unique_ptr<TPOFile> FPOFile;
};

// The installed window translator, or nullptr.
const TTranslator* InstalledTranslator();
// Qt's own texts from a .po file: context = msgctxt, source text = msgid.
class TToolkitTranslator : public QTranslator
{
    Q_OBJECT
public:
    explicit TToolkitTranslator(TPOFile POFile, QObject* Parent = nullptr);

    QString translate(const char* Context, const char* SourceText, const char* Disambiguation = nullptr,
                      int N = -1) const override;
    bool isEmpty() const override;
    const TPOFile& POFile() const { return FPOFile; }

private:
    TPOFile FPOFile;
};
