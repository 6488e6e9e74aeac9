// SPDX-License-Identifier: GPL-3.0-or-later
// A word list file from arbitrary bytes: LoadWordList against a reference built from a plain
// split of the decoded text, and the shape of every word (no blank ends, no line break inside,
// nothing that is not drawable).
#include "FuzzSupport.h"
#include "base/uTextFile.h"
#include "base/uTextUtils.h"
#include "generator/uWordLists.h"

#include <algorithm>
#include <cstdint>

namespace {
QStringList ReferenceWords(const QByteArray& Bytes)
{
    // No regular expression: a UTF-16 file may hold lone surrogates, on which matching fails.
    QString Text = DecodeText(Bytes);
    Text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QStringList Lines = Text.split(u'\n');
    while (!Lines.isEmpty() && Lines.first().startsWith(QLatin1String("###")))
        Lines.removeFirst();
    QStringList Words;
    for (const QString& Line : Lines) {
        qsizetype First = 0;
        qsizetype Last = Line.size();
        while (First < Last && Line[First].unicode() <= 32)
            ++First;
        while (Last > First && Line[Last - 1].unicode() <= 32)
            --Last;
        const QString Word = Line.mid(First, Last - First);
        // A lone surrogate comes out of toUcs4 as U+FFFD, which is not drawable either.
        const QList<uint> CodePoints = Word.toUcs4();
        const bool Hidden =
            std::any_of(CodePoints.begin(), CodePoints.end(), [](uint C) { return !IsDrawable(char32_t(C)); });
        if (!Word.isEmpty() && !Hidden)
            Words.append(Word);
    }
    return Words;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const char* Bytes = reinterpret_cast<const char*>(Data);
    const QString FileName = WriteFuzzFile(QStringLiteral("Fuzz.wordlist"), Bytes, Size);
    TWordList Loaded(QStringList{QStringLiteral("left over from before")});
    LoadWordList(FileName, Loaded);
    QStringList Words;
    for (const QStringView Word : Loaded) {
        FuzzCheck(!Word.isEmpty() && Word.front().unicode() > 32 && Word.back().unicode() > 32 &&
                      !Word.contains(u'\n') && !Word.contains(u'\r'),
                  "every word is one trimmed line");
        Words.append(Word.toString());
    }
    FuzzCheck(Words == ReferenceWords(QByteArray(Bytes, qsizetype(Size))), "LoadWordList equals the reference");
    return 0;
}
