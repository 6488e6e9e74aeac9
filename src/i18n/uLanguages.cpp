// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/uLanguages.h"

#include "base/uTextFile.h"
#include "base/uTextUtils.h"
#include "i18n/uPOFile.h"
#include "i18n/uTranslationKit.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

// Finds translation files by the end of their names, turns their header entries into sorted
// records for display, and picks and installs the program's language at start-up. The two paths
// are independent: ScanLanguages fills FLanguageList, which captions, native names and the restart
// notice read, while Initialize searches the folder itself and works without a scan. Initialize
// settles the language first, by setting or detection, then loads its translation, and derives the
// reading direction last. Codes are compared without regard to letter case, and a language without
// its own file falls back to the part before the underscore.
TResourceString sOriginalEnglish("ulanguages.soriginalenglish", "Original (English)");
TResourceString sAutodetect("ulanguages.sautodetect", "Autodetect");
TResourceString sHowToTranslate("ulanguages.showtotranslate", "How to translate?");
// The line end that closes this text is used by LanguageSelectedNotice: with one more CR LF it
// makes the blank line before the language, and it is trimmed away when nothing follows.
TResourceString sLanguageChanged("ulanguages.slanguagechanged",
                                 "You have selected a different language.\r\n\r\nPlease restart the application.\r\n");
TResourceString sLanguageLabel("ulanguages.slanguagelabel", "Language");
TResourceString sTranslatorsLabel("ulanguages.stranslatorslabel", "Translators");

// Constructed before DefaultCode and AutomaticCode below, as objects of one source file are
// initialized in the order of their definition. The constructor must therefore not read either
// code.
TLanguages Languages;

const QString TLanguages::DefaultCode = QStringLiteral("DEFAULT");
const QString TLanguages::AutomaticCode = QStringLiteral("AUTOMATIC");

namespace {
const QString AutoDirection = QStringLiteral("AUTO");

// The extension of a path: from the last "." after the last delimiter, the dot included.
QString ExtractFileExt(const QString& FileName)
{
    // The walk runs from the end and stops at a path delimiter, so a dot in a folder name is not
    // taken for an extension: "a.b/c" gives an empty text.
    for (qsizetype I = FileName.size() - 1; I >= 0 && !IsPathDelimiter(FileName[I]); --I)
        if (FileName[I] == u'.')
            return FileName.mid(I);
    return QString();
}

// A name that goes into a path must stay inside its folder.
bool IsPlainFileNamePart(const QString& Name)
{
    return !Name.isEmpty() && !Name.contains(u'/') && !Name.contains(u'\\');
}

// English in any of its forms (en, en_GB, en-US.UTF-8), the language built into the program.
bool IsEnglish(const QString& LanguageID)
{
    // The length is tested before LanguageID[2] is read. A third character must be a separator, so
    // "en_GB" passes and "eng" does not.
    return LanguageID.size() >= 2 && SameText(LanguageID.left(2), u"en") &&
           (LanguageID.size() == 2 || QStringView(u"-_.@").contains(LanguageID[2]));
}
} // namespace

void TFileSearcher::Search(const QString& Folder, const QString& NameSuffix)
{
    // Cleared on each call, or a searcher that once stopped would find nothing in its next search.
    FStopped = false;
    QDirIterator It(Folder, QDir::Files);
    while (!FStopped && It.hasNext()) {
        It.next();
        const QString Name = It.fileName();
        // The suffix is compared as plain text, not as a pattern, so a "*" or "?" in it matches
        // only itself.
        if (Name.size() >= NameSuffix.size() && SameText(Name.right(NameSuffix.size()), NameSuffix))
            DoFileFound(IncludeTrailingPathDelimiterUnlessEmpty(Folder) + Name);
    }
}

void TFirstFileSearcher::DoFileFound(const QString& FileName)
{
    FFileName = FileName;
    FFound = true;
    // Ends the loop in Search before it takes another name; without it a later match would
    // overwrite this one.
    Stop();
}

bool FindLanguageFile(const QString& Folder, const QString& Code, QString& FileName)
{
    // Cleared before any return, so a failed search cannot leave the caller with an older path.
    FileName.clear();
    // No language file has an empty code, and "*..po" would find a file that is none.
    if (Code.isEmpty())
        return false;
    TFirstFileSearcher Searcher;
    // The leading dot makes the code match as a whole: "de" looks for ".de.po" and passes over
    // "Main.nde.po".
    Searcher.Search(Folder, u'.' + Code + QLatin1String(".po"));
    FileName = Searcher.FileName();
    return Searcher.Found();
}

void FindLanguageFiles(const QString& Folder, QStringList& List)
{
    TListFileSearcher Searcher(List);
    // This also matches files without a code in their name, such as "Main.po"; ReadLanguageInfo
    // turns those down later.
    Searcher.Search(Folder, QStringLiteral(".po"));
}

QString LanguageCodeFromFileName(const QString& FileName)
{
    const QString Ext = ExtractFileExt(FileName);
    if (!SameText(Ext, u".po"))
        return QString();
    // Takes the extension twice: "Main.pt_BR.po" loses ".po", the rest has the extension ".pt_BR",
    // and mid(1) drops its dot. For "Main.po" the rest is "Main", which has no extension, so the
    // result is empty.
    return ExtractFileExt(FileName.left(FileName.size() - Ext.size())).mid(1);
}

QString UnescapePOString(const QString& Text)
{
    QString Result;
    Result.reserve(Text.size());
    for (qsizetype I = 0; I < Text.size(); ++I) {
        if (Text[I] != u'\\') {
            Result += Text[I];
            continue;
        }
        // A backslash at the very end has nothing to escape and is dropped.
        if (++I == Text.size())
            break;
        switch (Text[I].unicode()) {
        case 'n':
            Result += QLatin1String("\r\n");
            break;
        case 't':
            Result += u'\t';
            break;
        // Covers the escaped quote and backslash, which stand for themselves.
        default:
            Result += Text[I];
        }
    }
    return Result;
}

bool ReadPOHeader(const QString& FileName, QStringList& Lines)
{
    Lines.clear();
    QString Text;
    if (!ReadTextFile(FileName, Text))
        return false;
    // The states only move forward: find the empty msgid, then its msgstr, then collect quoted
    // lines. Lines that do not fit the current state are passed over until InMsgStr, where the
    // first such line ends the header.
    enum
    {
        SeekingMsgId,
        SeekingMsgStr,
        InMsgStr
    } State = SeekingMsgId;
    // Only the header is needed: the scan stops where it ends.
    TLineSplitter Splitter(Text);
    for (QStringView Line; Splitter.Next(Line);) {
        switch (State) {
        case SeekingMsgId:
            if (Line.startsWith(u"msgid \"\""))
                State = SeekingMsgStr;
            break;
        case SeekingMsgStr:
            if (Line.startsWith(u"msgstr \"")) {
                // From the ninth character up to the closing quote.
                Lines.append(UnescapePOString(Line.mid(8, qMax<qsizetype>(0, Line.size() - 9)).toString()));
                State = InMsgStr;
            }
            break;
        case InMsgStr:
            if (!Line.startsWith(u'"'))
                return true;
            // Takes off the quotes at both ends: a line of 12 characters gives the 10 from index
            // 1. A lone quote has length 1, and qMax turns the count of -1, which mid would read
            // as "to the end", into 0.
            Lines.append(UnescapePOString(Line.mid(1, qMax<qsizetype>(0, Line.size() - 2)).toString()));
            break;
        }
    }
    // Reached when the text ends before another entry begins; a file that holds nothing but its
    // header still counts.
    return State == InMsgStr;
}

bool ReadLanguageInfo(const QString& FileName, TLanguageInfo& Info)
{
    // Starts from an empty record so that no field of an earlier file survives. On a false return
    // the record may be partly filled and must not be used.
    Info = TLanguageInfo();
    Info.FileName = FileName;
    Info.Code = LanguageCodeFromFileName(FileName);
    if (Info.Code.isEmpty())
        return false;
    QStringList Lines;
    if (!ReadPOHeader(FileName, Lines))
        return false;
    // Every prefix ends with its colon, so X-Language-Name-Native never passes for X-Language-Name.
    const std::pair<QStringView, QString TLanguageInfo::*> Fields[] = {
        {u"Language:", &TLanguageInfo::Language},
        {u"X-Language-Name:", &TLanguageInfo::LanguageName},
        {u"X-Language-Name-Native:", &TLanguageInfo::LanguageNameNative},
        {u"X-Country:", &TLanguageInfo::Country},
        {u"X-Country-Name:", &TLanguageInfo::CountryName},
        {u"X-Translators:", &TLanguageInfo::Translators},
    };
    // Each item is one quoted line, so a field is recognized only where it begins its line. When a
    // field occurs twice, the later value replaces the earlier one.
    for (const QString& Line : Lines) {
        for (const auto& [Prefix, Field] : Fields) {
            if (StartsText(Prefix, Line)) {
                // The raw value starts with the blank after the colon and ends with the CR LF made
                // from its \n escape, hence the trim.
                Info.*Field = TrimBlanks(Line.mid(Prefix.size()));
                break;
            }
        }
    }
    return true;
}

QString FlagFileNameOf(const QString& FlagsFolder, const QString& Country)
{
    // The country is put in lower case because file names may be case-sensitive: "BR" leads to
    // "br.png".
    return IncludeTrailingPathDelimiterUnlessEmpty(FlagsFolder) + AsciiLowerCase(Country) + QLatin1String(".png");
}

QString ExtractLanguagePart(const QString& LanguageID)
{
    const qsizetype Underscore = LanguageID.indexOf(u'_');
    // An ID without an underscore gives an empty text, not the ID itself. LoadTranslation then has
    // no fallback to try, as FindLanguageFile refuses an empty code.
    return Underscore < 0 ? QString() : LanguageID.left(Underscore);
}

bool IsRightToLeftLanguage(const QString& LanguageID)
{
    static const QStringList RightToLeftCodes = {
        QStringLiteral("ar"), QStringLiteral("he"), QStringLiteral("yi"), QStringLiteral("dv"), QStringLiteral("ps"),
        QStringLiteral("az"), QStringLiteral("fa"), QStringLiteral("ks"), QStringLiteral("ku"), QStringLiteral("pa"),
        QStringLiteral("sd"), QStringLiteral("tk"), QStringLiteral("ug"), QStringLiteral("ur")};
    // The language ends at the first separator. Cutting at a "-" first would turn the common form
    // ar_SA.UTF-8 into "ar_sa.utf" and lay an Arabic program out left to right.
    QString Language = AsciiLowerCase(LanguageID);
    const auto Separator = std::find_if(Language.cbegin(), Language.cend(),
                                        [](QChar Ch) { return Ch == u'-' || Ch == u'_' || Ch == u'.' || Ch == u'@'; });
    // Without a separator the iterator is the end, so the whole ID stays. The list is searched
    // with exact case, so its codes must be in lower case like Language.
    Language.truncate(Separator - Language.cbegin());
    return RightToLeftCodes.contains(Language);
}

TLanguages::TLanguages() = default;

TLanguages::~TLanguages() = default;

void TLanguages::ScanLanguages(const QString& LanguagesFolder, const QString& FlagsFolder)
{
    FLanguageList.clear();
    QStringList Candidates;
    FindLanguageFiles(LanguagesFolder, Candidates);
    for (const QString& FileName : Candidates) {
        TLanguageInfo Info;
        if (!ReadLanguageInfo(FileName, Info))
            continue;
        // Without this test an empty country would give the path of a file named just ".png".
        if (!Info.Country.isEmpty())
            Info.FlagFileName = FlagFileNameOf(FlagsFolder, Info.Country);
        FLanguageList.append(Info);
    }
    SortLanguages();
}

QString TLanguages::NativeNameOf(const QString& LanguageName) const
{
    // Records without a native name are passed over, so another variant of the same language can
    // still supply it.
    for (const TLanguageInfo& Info : FLanguageList)
        if (!Info.LanguageNameNative.isEmpty() && SameText(Info.LanguageName, LanguageName))
            return Info.LanguageNameNative;
    return LanguageName;
}

void TLanguages::SortLanguages()
{
    QCollator Collator;
    Collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(FLanguageList.begin(), FLanguageList.end(), [&Collator](const TLanguageInfo& A, const TLanguageInfo& B) {
        // A difference decides at once and equality falls through to the next field. Two files
        // named "Portuguese" are thus ordered by country, "Brazil" before "Portugal", and by code
        // if that is equal too.
        if (const int Order = Collator.compare(A.LanguageName, B.LanguageName))
            return Order < 0;
        if (const int Order = Collator.compare(A.CountryName, B.CountryName))
            return Order < 0;
        return Collator.compare(A.Code, B.Code) < 0;
    });
}

bool TLanguages::FindLanguage(const QString& Code, TLanguageInfo& Info) const
{
    Info = TLanguageInfo();
    // These two codes are settings, not languages; they are refused even if a file carries one of
    // them as its code.
    if (SameText(Code, AutomaticCode) || SameText(Code, DefaultCode))
        return false;
    for (const TLanguageInfo& Candidate : FLanguageList) {
        if (SameText(Candidate.Code, Code)) {
            Info = Candidate;
            return true;
        }
    }
    return false;
}

QString TLanguages::GetLanguageCaption(const TLanguageInfo& Info)
{
    if (Info.LanguageName.isEmpty())
        return u'[' + Info.Code + u']';
    if (Info.LanguageNameNative.isEmpty())
        return Info.LanguageName;
    return Info.LanguageName + QLatin1String(" - ") + Info.LanguageNameNative;
}

void TLanguages::Initialize(const QString& LanguagesFolder, const QString& LanguageCode, const QString& BiDiCode)
{
    FLanguagesFolder = LanguagesFolder;
    FLanguageCode = LanguageCode.isEmpty() ? AutomaticCode : LanguageCode;
    FBiDiCode = BiDiCode.isEmpty() ? AutoDirection : BiDiCode;
    // Both results are cleared first, as the paths below set them only in some cases and the
    // others must leave them empty.
    FInterfaceLanguageCode.clear();
    FUnavailableLanguage.clear();

    // The direction follows the language, whether or not a translation of it was found.
    bool RightToLeft = false;
    if (SameText(FLanguageCode, DefaultCode)) {
        // Built-in English, whatever the command line says.
    } else if (SameText(FLanguageCode, AutomaticCode)) {
        QString ID;
        QString Code;
        // When no language is detected, nothing is loaded: the program stays in English and the
        // automatic direction is left to right.
        if (DetectLanguage(ID, Code)) {
            const bool Installed = LoadTranslation(LanguagesFolder, ID, Code);
            RightToLeft = IsRightToLeftLanguage(ID);
            // English is built in; any other language the command line asks for and none of the
            // catalogues has is said, or the user is left to wonder why the switch did nothing.
            if (!Installed && SameText(ID, LanguageSwitchValue()) && !IsEnglish(ID))
                FUnavailableLanguage = ID;
        }
    } else {
        // A setting of "pt_BR" falls back to "pt"; a plain "de" has no fallback.
        LoadTranslation(LanguagesFolder, FLanguageCode, ExtractLanguagePart(FLanguageCode));
        RightToLeft = IsRightToLeftLanguage(FLanguageCode);
    }

    // A direction setting that is none of AUTO, LTR and RTL leaves the value unset, which differs
    // from left to right: callers see that no direction was chosen.
    FLayoutDirection.reset();
    if (SameText(FBiDiCode, AutoDirection))
        FLayoutDirection = RightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    else if (SameText(FBiDiCode, u"LTR"))
        FLayoutDirection = Qt::LeftToRight;
    else if (SameText(FBiDiCode, u"RTL"))
        FLayoutDirection = Qt::RightToLeft;
}

bool TLanguages::DetectLanguage(QString& LanguageID, QString& LanguageCode) const
{
    const bool Found = DetectLanguageID(LanguageID, LanguageCode);
    // Fills in a fallback only when detection supplied none: "de_AT" with an empty code gives
    // "de".
    if (Found && LanguageCode.isEmpty())
        LanguageCode = ExtractLanguagePart(LanguageID);
    return Found;
}

bool TLanguages::LoadTranslation(const QString& LanguagesFolder, const QString& LanguageID, const QString& FallbackCode)
{
    // A file that is found but cannot be read leaves the program untranslated.
    bool Installed = false;
    QString FileName;
    QString FoundCode;
    // The full ID is tried before the fallback, so a regional file wins over the general one.
    // FoundCode records which of them matched and stays empty when neither did.
    if (FindLanguageFile(LanguagesFolder, LanguageID, FileName))
        FoundCode = LanguageID;
    else if (FindLanguageFile(LanguagesFolder, FallbackCode, FileName))
        FoundCode = FallbackCode;
    if (!FoundCode.isEmpty())
        Installed = InstallTranslator(FileName);
    // Taken from the file name, so it has the file's spelling: an ID of "DE" that found
    // "Vornak.de.po" is reported as "de".
    if (Installed)
        FInterfaceLanguageCode = LanguageCodeFromFileName(FileName);

    const QString ToolkitFolder =
        IncludeTrailingPathDelimiterUnlessEmpty(LanguagesFolder) + QLatin1String("LCLStrConsts") + QDir::separator();
    const auto ToolkitFileOf = [&ToolkitFolder](const QString& Code) {
        // The code comes from the command line or the environment: it must not lead out of the folder.
        return IsPlainFileNamePart(Code) ? ToolkitFolder + QLatin1String("lclstrconsts.") + Code + QLatin1String(".po")
                                         : QString();
    };
    // Qt's own texts follow the program's: in its language, or not at all. The code comes from the
    // command line or the environment: it must not lead out of the folders.
    if (Installed && IsPlainFileNamePart(FoundCode))
        InstallQtCatalogue(FoundCode, IncludeTrailingPathDelimiterUnlessEmpty(LanguagesFolder) + QLatin1String("Qt"));
    const QString ToolkitFile = ToolkitFileOf(LanguageID);
    const QString FallbackToolkitFile = ToolkitFileOf(FallbackCode);
    // The toolkit's texts do not depend on Installed: they are translated even when the program's
    // own file is missing. At most one file is used, the one of the full ID first.
    if (!ToolkitFile.isEmpty() && QFileInfo::exists(ToolkitFile))
        TranslateUnitStrings(QLatin1String(ToolkitUnitName), ToolkitFile);
    else if (!FallbackToolkitFile.isEmpty() && QFileInfo::exists(FallbackToolkitFile))
        TranslateUnitStrings(QLatin1String(ToolkitUnitName), FallbackToolkitFile);
    return Installed;
}

QString TLanguages::LanguageSelectedNotice(const QString& LangCode) const
{
    const QString CrLf = QStringLiteral("\r\n");
    QString Message = sLanguageChanged.Text();
    TLanguageInfo Info;
    // For AUTOMATIC, DEFAULT and codes outside the catalogue the notice stays at the general text.
    if (FindLanguage(LangCode, Info)) {
        Message += CrLf + sLanguageLabel.Text() + QLatin1String(": ") + GetLanguageCaption(Info);
        if (!Info.Translators.isEmpty())
            Message += CrLf + sTranslatorsLabel.Text() + QLatin1String(": ") + Info.Translators;
    }
    return TrimBlanks(Message);
}
