// SPDX-License-Identifier: GPL-3.0-or-later
// A .po file from arbitrary bytes: the header reader and the language facts (read by file name, as
// the catalogue does), then the catalogue and its look-ups, checked against a plain scan of the
// entries in file order.
#include "FuzzSupport.h"
#include "base/uTextFile.h"
#include "base/uTextUtils.h"
#include "i18n/uLanguages.h"
#include "i18n/uPOFile.h"

#include <cstdint>

namespace {
// Passed as the default text to Translate, so getting it back means that no usable entry was
// found.
const QString Missing = QStringLiteral("\x01source text of no entry");

// The first entry in file order that a look-up by key should find, or null.
const TPOEntry* FirstWithKey(const std::vector<TPOEntry>& Entries, const QString& Key)
{
    // A linear scan, so of several entries sharing a key the earliest wins. The pointer points
    // into Entries and is good only while that vector stays unchanged.
    for (const TPOEntry& Entry : Entries)
        for (const QString& Candidate : Entry.Keys)
            if (SameText(Candidate, Key))
                return &Entry;
    return nullptr;
}

// A null Context accepts an entry from any context, while an empty one matches only entries whose
// context is empty. Entries without source text are never found.
const TPOEntry* FirstWithSource(const std::vector<TPOEntry>& Entries, const QString* Context, const QString& MsgId)
{
    for (const TPOEntry& Entry : Entries)
        if (!Entry.MsgId.isEmpty() && Entry.MsgId == MsgId && (!Context || Entry.Context == *Context))
            return &Entry;
    return nullptr;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const char* Bytes = reinterpret_cast<const char*>(Data);
    const QString FileName = WriteFuzzFile(QStringLiteral("Main.de.po"), Bytes, Size);

    QStringList Header;
    const bool HasHeader = ReadPOHeader(FileName, Header);
    TLanguageInfo Info;
    FuzzCheck(ReadLanguageInfo(FileName, Info) == HasHeader, "language facts exactly when there is a header");
    // Holds even without a header, since the scratch file is named Main.de.po for every input.
    FuzzCheck(Info.Code == QLatin1String("de"), "the code comes from the file name");

    TPOFile Catalogue;
    FuzzCheck(Catalogue.LoadFromFile(FileName), "a readable file loads");
    const std::vector<TPOEntry>& Entries = Catalogue.Entries();
    for (const TPOEntry& Entry : Entries) {
        for (const QString& Key : Entry.Keys) {
            // Never null: Key was taken from Entries, so the scan stops at this entry at the
            // latest.
            const TPOEntry* Expected = FirstWithKey(Entries, Key);
            // An unusable first entry hides later ones: if two entries share a key and only the
            // second is usable, the answer is still Missing.
            const QString Want = Expected->IsUsable() ? Expected->Translation() : Missing;
            FuzzCheck(Catalogue.Translate(AsciiLowerCase(Key), Missing) == Want,
                      "look-up by key finds the first entry");
        }
        // The look-ups by source text below need one; the keys of such an entry are already
        // checked.
        if (Entry.MsgId.isEmpty())
            continue;
        const TPOEntry* BySource = FirstWithSource(Entries, nullptr, Entry.MsgId);
        // The input may itself define this key, and then the look-up by key would answer instead
        // of the one by source text.
        if (FirstWithKey(Entries, QStringLiteral("\x02no such key")) == nullptr)
            FuzzCheck(Catalogue.Translate(QStringLiteral("\x02no such key"), Entry.MsgId) ==
                          (BySource->IsUsable() ? BySource->Translation() : Entry.MsgId),
                      "look-up by source text finds the first entry");
        const TPOEntry* InContext = FirstWithSource(Entries, &Entry.Context, Entry.MsgId);
        // This look-up takes no default, so an unusable entry gives an empty string, not the
        // source text.
        FuzzCheck(Catalogue.TranslateInContext(Entry.Context, Entry.MsgId) ==
                      (InContext->IsUsable() ? InContext->Translation() : QString()),
                  "look-up by context and source finds the first entry");
    }
    FuzzCheck(Catalogue.Translate(QString(), Missing) == Missing, "nothing is found for an empty key");
    return 0;
}
