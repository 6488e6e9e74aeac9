// SPDX-License-Identifier: GPL-3.0-or-later
// Password format templates: parsing into literals and groups, and pouring a password into them.
#include "generator/uPasswordFormat.h"

#include "base/uTextUtils.h"

#include <algorithm>
#include <limits>

namespace {

// Positions and lengths count code points (CodePointEnd): a character outside the Basic
// Multilingual Plane is two UTF-16 units in a QString, and a lone surrogate is one of its own.
// The UTF-16 offset Count code points after From, or the end of Text when it has fewer.
qsizetype AdvanceCodePoints(const QString& Text, qsizetype From, std::int64_t Count)
{
    for (; Count > 0 && From < Text.size(); --Count)
        From = CodePointEnd(Text, From);
    return From;
}

qsizetype CodePointCount(const QString& Text)
{
    qsizetype Count = 0;
    for (qsizetype At = 0; At < Text.size(); At = CodePointEnd(Text, At))
        ++Count;
    return Count;
}

// Rest / Count brought to the nearest integer, exactly halfway to the even neighbour; exact
// integer arithmetic, so no length is ever off by one through floating-point rounding.
std::int64_t DivideRoundHalfEven(std::int64_t Rest, std::int64_t Count)
{
    const std::int64_t Quotient = Rest / Count;
    const std::int64_t Twice = 2 * (Rest % Count);
    if (Twice > Count || (Twice == Count && Quotient % 2 != 0))
        return Quotient + 1;
    return Quotient;
}

void DistributeRest(QList<TPwdFmtHolder>& Holders, std::int32_t TotalLength)
{
    // 64 bits: a template may hold many groups of up to 2147483647 characters each.
    std::int64_t Fixed = 0;
    std::int64_t Variable = 0;
    for (const TPwdFmtHolder& Holder : Holders) {
        if (Holder.Length != 0)
            Fixed += Holder.Length;
        else
            ++Variable;
    }
    std::int64_t Rest = std::int64_t(TotalLength) - Fixed;
    if (Rest <= 0 || Variable == 0)
        return;
    for (TPwdFmtHolder& Holder : Holders) {
        if (Holder.Length != 0)
            continue;
        // Never more than Rest, which is at most TotalLength: the length fits 32 bits.
        const std::int64_t Length = DivideRoundHalfEven(Rest, Variable);
        Holder.Length = std::int32_t(Length);
        Rest -= Length;
        --Variable;
    }
}

} // namespace

void ParsePasswordFormat(const QString& TemplateText, std::int32_t TotalLength, TPwdFormat& Format)
{
    // A shared copy: the caller may pass Format.Text itself as the template.
    const QString Template = TemplateText;
    // One pass that copies literals into Text (rather than deleting digits and stars from a copy
    // of the template), so a pasted template of any length costs time in proportion to its length.
    Format.Holders.clear();
    Format.Text = QString(Template.size(), Qt::Uninitialized);
    QChar* Out = Format.Text.data();
    std::int32_t Literals = 0;
    bool InRun = false;
    bool RunTooLarge = false;
    std::int32_t RunStart = 0;
    std::int64_t RunValue = 0;
    const auto EndRun = [&] {
        // A run that does not fit 32 bits is dropped: no group, and its digits stay out of Text.
        if (InRun && !RunTooLarge)
            Format.Holders.append({RunStart, std::int32_t(RunValue)});
        InRun = false;
    };
    for (qsizetype At = 0; At < Template.size();) {
        const QChar Ch = Template[At];
        if (Ch >= u'0' && Ch <= u'9') {
            if (!InRun) {
                InRun = true;
                RunTooLarge = false;
                RunStart = Literals + 1;
                RunValue = 0;
            }
            if (!RunTooLarge) {
                RunValue = RunValue * 10 + (Ch.unicode() - u'0');
                RunTooLarge = RunValue > std::numeric_limits<std::int32_t>::max();
            }
            ++At;
            continue;
        }
        EndRun();
        if (Ch == u'*') {
            Format.Holders.append({Literals + 1, 0});
            ++At;
            continue;
        }
        // A literal that is never drawn still ends a run of digits (the groups stay as they were
        // written) but stays out of the result.
        const qsizetype Start = At;
        if (!IsDrawable(ReadCodePoint(Template, At)))
            continue;
        Out = std::copy(Template.constData() + Start, Template.constData() + At, Out);
        ++Literals;
    }
    EndRun();
    Format.Text.truncate(Out - Format.Text.constData());
    DistributeRest(Format.Holders, TotalLength);
}

QString ApplyPasswordFormat(const TPwdFormat& Format, const QString& Password)
{
    // The result is built front to back instead of inserting each group into a copy of Text:
    // since positions never decrease, every group lands after all earlier groups and literals.
    const QString& Text = Format.Text;
    QString Result(Text.size() + Password.size(), Qt::Uninitialized);
    QChar* Out = Result.data();
    const auto Copy = [&Out](const QString& From, qsizetype Start, qsizetype End) {
        Out = std::copy(From.constData() + Start, From.constData() + End, Out);
    };
    qsizetype TextAt = 0;
    std::int64_t TextPosition = 1;
    qsizetype PasswordAt = 0;
    for (const TPwdFmtHolder& Holder : Format.Holders) {
        const qsizetype LiteralsStart = TextAt;
        for (; TextPosition < Holder.Position && TextAt < Text.size(); ++TextPosition)
            TextAt = CodePointEnd(Text, TextAt);
        Copy(Text, LiteralsStart, TextAt);
        // Once the password is used up, every later group stays empty: the characters are taken
        // in order and never reused, whatever the nominal lengths add up to.
        const qsizetype GroupStart = PasswordAt;
        PasswordAt = AdvanceCodePoints(Password, PasswordAt, std::max<std::int32_t>(Holder.Length, 0));
        Copy(Password, GroupStart, PasswordAt);
    }
    Copy(Text, TextAt, Text.size());
    Result.truncate(Out - Result.constData());
    return Result;
}

QString FormatPassword(const QString& Template, const QString& Password)
{
    TPwdFormat Format;
    const qsizetype Length = CodePointCount(Password);
    ParsePasswordFormat(Template, std::int32_t(std::min<qsizetype>(Length, std::numeric_limits<std::int32_t>::max())),
                        Format);
    return ApplyPasswordFormat(Format, Password);
}
