// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/uTranslationKit.h"

#include "base/uBuildConfig.h"
#include "base/uCommandLineOptions.h"
#include "base/uResourceStrings.h"
#include "base/uTextUtils.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
// An empty provider means the real process sources. The static inside the function is built on
// first use, so it does not depend on the order in which global objects are initialised.
TLanguageSourcesProvider& SourcesProvider()
{
    static TLanguageSourcesProvider Provider;
    return Provider;
}

// The slots of the two installed translators; they live until RemoveTranslators or the end of the process.
std::unique_ptr<TTranslator>& WindowTranslatorSlot()
{
    static std::unique_ptr<TTranslator> Slot;
    return Slot;
}

// The slot owns the translator, because Qt does not take ownership of an installed one. Assigning
// or resetting destroys the old translator, whose destructor removes it from the application.
std::unique_ptr<TToolkitTranslator>& ToolkitTranslatorSlot()
{
    static std::unique_ptr<TToolkitTranslator> Slot;
    return Slot;
}

// Qt's own catalogue of its texts, asked after ours: what our catalogue leaves out (the
// tab bar's scroll buttons, the dialogs' rarer texts) still speaks the language.
std::unique_ptr<QTranslator>& QtCatalogueSlot()
{
    static std::unique_ptr<QTranslator> Slot;
    return Slot;
}
} // namespace

TLanguageSources ProcessLanguageSources()
{
    TLanguageSources Sources;
    // The argument list needs the application object; without one it stays empty and only LANG and
    // the locale count. mid(1) drops the program name.
    if (QCoreApplication::instance())
        Sources.Arguments = QCoreApplication::arguments().mid(1);
    Sources.LangVariable = qEnvironmentVariable("LANG");
    const QLocale Locale = QLocale::system();
    // These locales name no real language, so the built-in English is reported.
    if (Locale.language() == QLocale::C || Locale.language() == QLocale::AnyLanguage) {
        Sources.LocaleCode = QStringLiteral("en");
        Sources.LocaleID = QStringLiteral("en_US");
    } else {
        Sources.LocaleCode = QLocale::languageToCode(Locale.language());
        const QString Country = QLocale::territoryToCode(Locale.territory());
        // An Austrian system gives the code "de" and the ID "de_AT". Without a territory the ID
        // equals the code, with no trailing underscore.
        Sources.LocaleID = Country.isEmpty() ? Sources.LocaleCode : Sources.LocaleCode + u'_' + Country;
    }
    return Sources;
}

TLanguageSourcesProvider SetLanguageSourcesProvider(TLanguageSourcesProvider Provider)
{
    // The previous provider is returned so that the caller can put it back; an empty one restores
    // ProcessLanguageSources.
    return std::exchange(SourcesProvider(), std::move(Provider));
}

QString LanguageSwitchValue(const QStringList& Arguments)
{
    const QString Switch = LongOptionName("LANG");
    const QString SwitchWithValue = Switch + u'=';
    QString Value;
    // The whole line is walked: a later switch overrides an earlier one.
    for (qsizetype I = 0; I < Arguments.size(); ++I) {
        if (StartsText(SwitchWithValue, Arguments[I]))
            Value = Arguments[I].mid(SwitchWithValue.size());
        else if (SameText(Arguments[I], Switch) && I + 1 < Arguments.size())
            Value = Arguments[++I];
    }
    return Value;
}

QString LanguageSwitchValue()
{
    const TLanguageSourcesProvider& Provider = SourcesProvider();
    return LanguageSwitchValue((Provider ? Provider() : ProcessLanguageSources()).Arguments);
}

bool DetectLanguageID(const TLanguageSources& Sources, QString& LanguageID, QString& LanguageCode)
{
    LanguageCode.clear();
    LanguageID = LanguageSwitchValue(Sources.Arguments);
    if (LanguageID.isEmpty())
        LanguageID = Sources.LangVariable;
    if (LanguageID.isEmpty()) {
        LanguageID = Sources.LocaleID;
        LanguageCode = Sources.LocaleCode;
    }
    return !LanguageID.isEmpty() || !LanguageCode.isEmpty();
}

bool DetectLanguageID(QString& LanguageID, QString& LanguageCode)
{
    const TLanguageSourcesProvider& Provider = SourcesProvider();
    return DetectLanguageID(Provider ? Provider() : ProcessLanguageSources(), LanguageID, LanguageCode);
}

void TranslateResourceStrings(const TPOFile& POFile, const QString& UnitName)
{
    const QString UnitPrefix = UnitName + u'.';
    for (TResourceString* String : AllResourceStrings()) {
        const QString Identifier = String->Identifier();
        if (!UnitName.isEmpty() && !StartsText(UnitPrefix, Identifier))
            continue;
        if (String->IsPlural()) {
            // A plural text keeps its English forms unless the catalogue has every form of it.
            const QStringList Forms = POFile.TranslateForms(Identifier);
            if (!Forms.isEmpty())
                String->SetForms(Forms, [Rule = POFile.PluralRule()](qint64 Count) { return Rule.Form(Count); });
            continue;
        }
        const QString Text = POFile.Translate(Identifier, String->DefaultText());
        if (!Text.isEmpty())
            String->SetText(Text);
    }
}

bool InstallTranslator(const QString& FileName)
{
    auto POFile = std::make_unique<TPOFile>();
    // The file is read before anything changes, so a failure leaves the present translator and
    // texts in place.
    if (!POFile->LoadFromFile(FileName))
        return false;
    WindowTranslatorSlot().reset();
    // Must precede the next line, which moves the catalogue away and leaves POFile null.
    TranslateResourceStrings(*POFile);
    WindowTranslatorSlot() = std::make_unique<TTranslator>(std::move(POFile));
    return true;
}

// Repeats the translation for strings registered after the catalogues were installed. The toolkit
// catalogue comes second, so within its own unit its result replaces that of the main catalogue.
void TranslateLateResourceStrings()
{
    if (const TTranslator* Translator = InstalledTranslator())
        TranslateResourceStrings(*Translator->POFile());
    if (const auto& Toolkit = ToolkitTranslatorSlot())
        TranslateResourceStrings(Toolkit->POFile(), QLatin1String(ToolkitUnitName));
}

bool TranslateUnitStrings(const QString& UnitName, const QString& FileName)
{
    TPOFile POFile;
    if (!POFile.LoadFromFile(FileName))
        return false;
    TranslateResourceStrings(POFile, UnitName);
    // Only the toolkit's catalogue is kept after the call, since Qt asks for its texts while
    // running. For other units the strings are set once and the file is discarded.
    if (SameText(UnitName, QString::fromLatin1(ToolkitUnitName))) {
        auto& Slot = ToolkitTranslatorSlot();
        // The strings are translated before this move empties POFile. A toolkit translator already
        // in the slot is destroyed here and leaves the application.
        Slot = std::make_unique<TToolkitTranslator>(std::move(POFile));
        QCoreApplication::installTranslator(Slot.get());
    }
    return true;
}

bool InstallQtCatalogue(const QString& LanguageID, const QString& ProgramCatalogueFolder)
{
    auto& Slot = QtCatalogueSlot();
    // Dropped before the new file is tried, so after a failure no Qt catalogue remains, not the
    // one of the earlier language.
    Slot.reset();
    auto Catalogue = std::make_unique<QTranslator>();
    // The program folder's copy; a distribution's package has the distribution's instead.
    const QString Name = QLatin1String("qtbase_") + LanguageID;
    // load itself tries shorter names, cutting at "_" and ".": for "de_AT" it goes on from
    // qtbase_de_AT to qtbase_de. Qt's own folder is asked only when the build setting allows it.
    if (!Catalogue->load(Name, ProgramCatalogueFolder) &&
        !(VORNAK_SYSTEM_QT_CATALOGUES && Catalogue->load(Name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))))
        return false;
    // Installed before our own toolkit translator, which Qt therefore asks first.
    Slot = std::move(Catalogue);
    QCoreApplication::installTranslator(Slot.get());
    return true;
}

// Removes only the translators; resource strings keep the texts they were given.
// InstalledTranslator returns null afterwards.
void RemoveTranslators()
{
    QtCatalogueSlot().reset();
    WindowTranslatorSlot().reset();
    ToolkitTranslatorSlot().reset(); // a QTranslator takes itself out of the application
}

// The caption of Label1 in a window of class TFormMain gives TFORMMAIN.LABEL1.CAPTION; for the
// window itself the middle part is left out. An empty result means that there is nothing to
// translate.
QString TranslationKey(const QObject* Window, const QObject* Component, const QString& PropertyName)
{
    if (!Window || !Component || (!SameText(PropertyName, CaptionProperty) && !SameText(PropertyName, HintProperty)))
        return QString();
    QString Key = QString::fromLatin1(Window->metaObject()->className()) + u'.';
    if (Component != Window) {
        // Without an object name the component cannot be told from its siblings, so it gets no key
        // and TranslateProperty leaves its text alone.
        if (Component->objectName().isEmpty())
            return QString();
        Key += Component->objectName() + u'.';
    }
    // Upper case, as in the key index of TPOFile.
    return AsciiUpperCase(Key + PropertyName);
}

TTranslator::TTranslator(std::unique_ptr<TPOFile> POFile) : FPOFile(std::move(POFile)) {}

TTranslator::~TTranslator() = default;

void TTranslator::TranslateProperty(const QObject* Window, const QObject* Component, const QString& PropertyName,
                                    QString& Content) const
{
    if (!FPOFile)
        return;
    const QString Key = TranslationKey(Window, Component, PropertyName);
    if (Key.isEmpty())
        return;
    // The present content serves as the source text, so a key missing from the catalogue can still
    // match by msgid, provided the content is still the English text. With no match it comes back
    // unchanged.
    const QString Result = FPOFile->Translate(Key, Content);
    if (!Result.isEmpty())
        Content = Result;
}

// A borrowed pointer: null before the first successful InstallTranslator, and invalid after the
// next one or after RemoveTranslators.
const TTranslator* InstalledTranslator()
{
    return WindowTranslatorSlot().get();
}

TToolkitTranslator::TToolkitTranslator(TPOFile POFile, QObject* Parent)
    : QTranslator(Parent), FPOFile(std::move(POFile))
{
}

QString TToolkitTranslator::translate(const char* Context, const char* SourceText, const char* Disambiguation,
                                      int N) const
{
    Q_UNUSED(Disambiguation);
    Q_UNUSED(N);
    // The number is ignored, so a plural text gets its first form. An empty result makes Qt ask
    // the next installed translator, which is how the Qt catalogue gets its turn.
    return FPOFile.TranslateInContext(QString::fromUtf8(Context), QString::fromUtf8(SourceText));
}

bool TToolkitTranslator::isEmpty() const
{
    // The base class judges by loaded .qm data, which this translator never has, so it would
    // report itself empty despite a filled catalogue.
    return FPOFile.Entries().empty();
}
