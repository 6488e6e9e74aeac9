// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uFunctions.h"

#include "base/uBuildConfig.h"
#include "base/uFormat.h"
#include "base/uTextUtils.h"
#include "generator/uRandom.h"
#include "ui/uMessages.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

TResourceString msg_shell_execute_error("ufunctions.msg_shell_execute_error",
                                        "Could not open the following file:\r\n\r\n%s");

bool FindDuplicateLine(const QStringList& Lines, bool IgnoreEmpty, QString& Duplicate)
{
    // Counting first and then looking from the end finds the same line as comparing every
    // pair would (the last line that has a twin), in linear time.
    QHash<QStringView, qsizetype> Count;
    Count.reserve(Lines.size());
    for (const QString& Line : Lines)
        ++Count[QStringView(Line)];
    Duplicate.clear();
    for (qsizetype I = Lines.size() - 1; I >= 0; --I) {
        const QString& Line = Lines[I];
        if (IgnoreEmpty && Line.isEmpty())
            continue;
        if (Count.value(QStringView(Line)) > 1) {
            Duplicate = Line;
            return false;
        }
    }
    return true;
}

namespace {
// Applies Map to every code point of Line. A lone surrogate is passed through as it is, so no
// text (however it got into the list) is damaged. Written into a sized buffer: appending code
// point by code point costs about three times as much.
template <typename TMap> QString MapCodePoints(const QString& Line, TMap&& Map)
{
    const qsizetype Size = Line.size();
    QString Result(Size, Qt::Uninitialized);
    QChar* Out = Result.data();
    for (qsizetype I = 0; I < Size;) {
        const char32_t Mapped = Map(ReadCodePoint(Line, I));
        const qsizetype Written = Out - Result.constData();
        const qsizetype Units = QChar::requiresSurrogates(Mapped) ? 2 : 1;
        if (Written + Units > Result.size()) {
            // Only a mapping into another plane can lengthen the text; make room for the rest.
            Result.resize(Written + Units + (Size - I));
            Out = Result.data() + Written;
        }
        Out = WriteCodePoint(Out, Mapped);
    }
    Result.truncate(Out - Result.constData());
    return Result;
}

template <typename TMap> void MapLines(QStringList& Lines, TMap&& Map)
{
    const qsizetype Count = Lines.size();
    for (qsizetype I = 0; I < Count; ++I)
        Lines[I] = MapCodePoints(Lines[I], Map);
}

// ASCII first: generated passwords are mostly ASCII, and the table lookup costs twice as much.
char32_t UpperOf(char32_t CodePoint)
{
    if (CodePoint < 0x80)
        return CodePoint >= U'a' && CodePoint <= U'z' ? CodePoint - 0x20 : CodePoint;
    return QChar::toUpper(CodePoint);
}

char32_t LowerOf(char32_t CodePoint)
{
    if (CodePoint < 0x80)
        return CodePoint >= U'A' && CodePoint <= U'Z' ? CodePoint + 0x20 : CodePoint;
    return QChar::toLower(CodePoint);
}
} // namespace

void UpperCaseLines(QStringList& Lines)
{
    MapLines(Lines, UpperOf);
}

void LowerCaseLines(QStringList& Lines)
{
    MapLines(Lines, LowerOf);
}

void RandomCaseLines(QStringList& Lines)
{
    MapLines(Lines, [](char32_t CodePoint) { return RandomBoolean() ? UpperOf(CodePoint) : LowerOf(CodePoint); });
}

namespace {
// A target with a scheme of two or more letters ("https:", "mailto:", "file:") is a URL;
// anything else, a Windows drive path ("C:\...") included, is a file name.
bool IsUrl(const QString& Target)
{
    static const QRegularExpression Scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return Scheme.match(Target).hasMatch();
}
} // namespace

QString WebsiteUrl(const QString& Path)
{
    return QStringLiteral("https://" VORNAK_WEBSITE_HOST) + Path;
}

bool ShellOpen(const QString& Target)
{
    const QUrl Url =
        IsUrl(Target) ? QUrl(Target, QUrl::StrictMode) : QUrl::fromLocalFile(QFileInfo(Target).absoluteFilePath());
    // The desktop's opener reports a missing file late or not at all (it runs in another
    // process), so the warning would never appear: look first.
    const bool Reachable =
        !Target.isEmpty() && Url.isValid() && (!Url.isLocalFile() || QFileInfo::exists(Url.toLocalFile()));
    const bool Opened = Reachable && QDesktopServices::openUrl(Url);
    if (!Opened)
        ShowMessage(TMessageKind::Warning, FormatMessage(msg_shell_execute_error.Text(), {Target}));
    return Opened;
}

QStringList DialogFilterParts(const QStringList& Captions, const QStringList& Masks)
{
    QStringList Parts;
    const qsizetype Count = std::min(Captions.size(), Masks.size());
    for (qsizetype I = 0; I < Count; ++I)
        Parts << FormatMessage(QStringLiteral("%s (%s)"), {Captions[I], Masks[I]}) << Masks[I];
    return Parts;
}

QString MakeDialogFilter(const QStringList& Captions, const QStringList& Masks)
{
    return DialogFilterParts(Captions, Masks).join(u'|');
}

QStringList DialogNameFilters(const QStringList& Captions, const QStringList& Masks)
{
    const QStringList Parts = DialogFilterParts(Captions, Masks);
    QStringList Filters;
    for (qsizetype I = 0; I < Parts.size(); I += 2) {
        QString Name = Parts[I];
#ifndef Q_OS_WIN
        Name.replace(QLatin1String("(*.*)"), QLatin1String("(*)"));
#endif
        Filters.append(Name);
    }
    return Filters;
}
