// SPDX-License-Identifier: GPL-3.0-or-later
// FormatPassword against a plain reference that edits the template text in place, character by
// character, as the template rules read. Input: the template, a NUL byte, the raw password.
#include "FuzzSupport.h"
#include "base/uTextUtils.h"
#include "generator/uPasswordFormat.h"

#include <QString>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

struct TGroup
{
    std::int64_t Position;
    std::int64_t Length;
};

std::int64_t RoundHalfEven(std::int64_t Rest, std::int64_t Count)
{
    const std::int64_t Quotient = Rest / Count;
    const std::int64_t Twice = 2 * (Rest % Count);
    return (Twice > Count || (Twice == Count && Quotient % 2 != 0)) ? Quotient + 1 : Quotient;
}

// Quadratic on purpose: digits and stars are deleted from the text as they are read, and each
// group is inserted into the result, so positions mean exactly what the rules say.
std::u32string ReferenceFormat(const std::u32string& Template, const std::u32string& Password)
{
    std::u32string Text = Template + U'~';
    std::vector<TGroup> Groups;
    std::u32string Buffer;
    bool InRun = false;
    std::size_t RunStart = 0;
    for (std::size_t I = 0; I < Text.size();) {
        const char32_t Ch = Text[I];
        if (Ch >= U'0' && Ch <= U'9') {
            if (!InRun) {
                RunStart = I;
                InRun = true;
            }
            Buffer += Ch;
            Text.erase(I, 1);
            continue;
        }
        if (InRun) {
            InRun = false;
            std::int64_t Value = 0;
            bool Fits = true;
            for (char32_t Digit : Buffer) {
                Value = Value * 10 + (Digit - U'0');
                if (Value > std::numeric_limits<std::int32_t>::max()) {
                    Fits = false;
                    break;
                }
            }
            if (Fits)
                Groups.push_back({std::int64_t(RunStart) + 1, Value});
            Buffer.clear();
        }
        if (Ch == U'*') {
            Groups.push_back({std::int64_t(I) + 1, 0});
            Text.erase(I, 1);
        } else if (!IsDrawable(Ch)) {
            // A literal that is never drawn ends a run and goes.
            Text.erase(I, 1);
        } else {
            ++I;
        }
    }
    Text.pop_back();

    std::int64_t Fixed = 0;
    std::int64_t Variable = 0;
    for (const TGroup& Group : Groups) {
        if (Group.Length != 0)
            Fixed += Group.Length;
        else
            ++Variable;
    }
    std::int64_t Rest = std::int64_t(Password.size()) - Fixed;
    if (Rest > 0 && Variable > 0)
        for (TGroup& Group : Groups)
            if (Group.Length == 0) {
                Group.Length = RoundHalfEven(Rest, Variable);
                Rest -= Group.Length;
                --Variable;
            }

    std::u32string Result = Text;
    std::int64_t Next = 1;
    std::int64_t Inserted = 0;
    for (const TGroup& Group : Groups) {
        std::u32string Part;
        if (Next <= std::int64_t(Password.size()))
            Part = Password.substr(std::size_t(Next - 1), std::size_t(Group.Length));
        const std::int64_t Before = Group.Position + Inserted;
        if (!Part.empty()) {
            // Something is left to insert only while the password lasts, and until then every
            // earlier group was filled completely, so the position is inside the result.
            FuzzCheck(Before >= 1 && Before <= std::int64_t(Result.size()) + 1, "insert position inside the result");
            Result.insert(std::size_t(Before - 1), Part);
        }
        Next += Group.Length;
        Inserted += Group.Length;
    }
    return Result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const auto* Bytes = reinterpret_cast<const char*>(Data);
    std::size_t Split = 0;
    while (Split < Size && Bytes[Split] != '\0')
        ++Split;
    const QString Template = QString::fromUtf8(Bytes, qsizetype(Split));
    const QString Password =
        Split < Size ? QString::fromUtf8(Bytes + Split + 1, qsizetype(Size - Split - 1)) : QString();

    const QString Result = FormatPassword(Template, Password);
    // Decoded UTF-8 holds no lone surrogate, so code points are exactly what toUcs4 gives.
    const QList<uint> Got = Result.toUcs4();
    const QList<uint> TemplateCodes = Template.toUcs4();
    const QList<uint> PasswordCodes = Password.toUcs4();
    const std::u32string Expected = ReferenceFormat(std::u32string(TemplateCodes.begin(), TemplateCodes.end()),
                                                    std::u32string(PasswordCodes.begin(), PasswordCodes.end()));
    FuzzCheck(std::u32string(Got.begin(), Got.end()) == Expected, "FormatPassword equals the reference");
    return 0;
}
