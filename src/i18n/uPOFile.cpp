// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/uPOFile.h"

#include "base/uTextFile.h"
#include "base/uTextUtils.h"

#include <algorithm>
#include <vector>

namespace {
// Parses the text of a PO file into entries, indexes them, and answers lookups by key, by source
// text or by context. TPOParser fills FEntries line by line; LoadFromText then builds three hashes
// that hold positions in that vector, so entries and hashes must be rebuilt together. The header
// entry supplies the plural rule, whose expression is evaluated afresh for each number. Lookups
// pass over entries flagged as unusable, and what they return then depends on the method: the
// source text, an empty text or an empty list.
const QChar ContextSeparator = QChar(0x04);

// Names the string that a following quoted line continues. With None such lines are dropped.
enum class TField
{
    None,
    Context,
    MsgId,
    MsgIdPlural,
    MsgStr
};

// One pass over the lines; an entry is complete once it has a msgid and a msgstr, and it ends
// where the next entry's comments or keywords begin.
class TPOParser
{
public:
    explicit TPOParser(std::vector<TPOEntry>& Entries) : FEntries(Entries) {}

    void ParseLine(QStringView Line)
    {
        Line = Line.trimmed();
        if (Line.isEmpty() || Line.startsWith(u"#~")) {
            // An obsolete entry takes its own comments with it, so they cannot stick to the next one.
            Flush();
        } else if (Line.startsWith(u'#')) {
            // A comment after a msgid belongs to the next entry, so the current one is closed
            // first. Before a msgid, comments gather in the entry being built.
            if (FHasMsgId)
                Flush();
            ParseComment(Line);
        } else if (Line.startsWith(u'"')) {
            // The opening quote is skipped here and UnescapePOText stops at the closing one. A
            // quoted line with no open field is ignored.
            if (QString* Target = this->Target())
                *Target += UnescapePOText(Line.mid(1));
        } else {
            ParseKeyword(Line);
        }
    }

    // Stores the current entry if it is complete, drops it if not, and resets the state. It must
    // also be called after the last line, as no later line would close the final entry.
    void Flush()
    {
        if (FHasMsgId && FHasMsgStr)
            FEntries.push_back(std::move(FEntry));
        // The entry may just have been moved from, so it is replaced by a fresh one before reuse.
        FEntry = TPOEntry();
        FHasMsgId = false;
        FHasMsgStr = false;
        FField = TField::None;
    }

private:
    void ParseComment(QStringView Line)
    {
        if (Line.startsWith(u"#:")) {
            // One line may hold several keys, split at blanks and at tabs: "#: a b" adds two keys.
            // Further such lines add to the same list.
            for (QStringView Key : Line.mid(2).split(u' ', Qt::SkipEmptyParts))
                for (QStringView Part : Key.split(u'\t', Qt::SkipEmptyParts))
                    FEntry.Keys += Part.toString();
        } else if (Line.startsWith(u"#,")) {
            for (QStringView Flag : Line.mid(2).split(u','))
                if (!Flag.trimmed().isEmpty())
                    FEntry.Flags += Flag.trimmed().toString();
        }
    }

    void ParseKeyword(QStringView Line)
    {
        qsizetype End = 0;
        // A quote ends the keyword too, so the text may follow it without a blank.
        while (End < Line.size() && Line[End] != u' ' && Line[End] != u'\t' && Line[End] != u'"')
            ++End;
        const QStringView Keyword = Line.left(End);
        const QStringView Rest = Line.mid(End).trimmed();

        if (Keyword == u"msgctxt") {
            // A context comes before its msgid, so one that follows a msgid opens the next entry.
            // After that flush FHasMsgId is false, and the coming msgid does not flush the context
            // away.
            if (FHasMsgId)
                Flush();
            FField = TField::Context;
        } else if (Keyword == u"msgid") {
            if (FHasMsgId)
                Flush();
            FHasMsgId = true;
            FField = TField::MsgId;
        } else if (Keyword == u"msgid_plural" && FHasMsgId) {
            FField = TField::MsgIdPlural;
        } else if (Keyword.startsWith(u"msgstr") && FHasMsgId && ParseMsgStrIndex(Keyword.mid(6))) {
            FHasMsgStr = true;
            FField = TField::MsgStr;
        } else {
            // An unknown or misplaced keyword closes the open field, or its quoted lines would be
            // added to the previous text.
            FField = TField::None;
            return;
        }
        if (QString* Target = this->Target()) {
            // A repeated keyword within an entry replaces the earlier text instead of extending
            // it.
            Target->clear();
            if (Rest.startsWith(u'"'))
                *Target = UnescapePOText(Rest.mid(1));
        }
    }

    // "" or "[n]" after msgstr; false for anything else. The bound keeps a hostile index from
    // allocating a huge list.
    bool ParseMsgStrIndex(QStringView Suffix)
    {
        // A plain msgstr is form 0, the same slot as "msgstr[0]".
        FPluralIndex = 0;
        if (Suffix.isEmpty())
            return true;
        if (!Suffix.startsWith(u'[') || !Suffix.endsWith(u']'))
            return false;
        bool Ok = false;
        const int Index = Suffix.mid(1, Suffix.size() - 2).toInt(&Ok);
        if (!Ok || Index < 0 || Index > 100)
            return false;
        FPluralIndex = Index;
        return true;
    }

    // The pointer leads into FEntry and can become invalid when MsgStr grows or the entry is
    // flushed, so it is fetched anew for each line.
    QString* Target()
    {
        switch (FField) {
        case TField::Context:
            return &FEntry.Context;
        case TField::MsgId:
            return &FEntry.MsgId;
        case TField::MsgIdPlural:
            return &FEntry.MsgIdPlural;
        case TField::MsgStr:
            // Forms may come in any order: if "msgstr[2]" comes first, forms 0 and 1 are created
            // empty and can be filled later.
            while (FEntry.MsgStr.size() <= FPluralIndex)
                FEntry.MsgStr.append(QString());
            return &FEntry.MsgStr[FPluralIndex];
        case TField::None:
            break;
        }
        return nullptr;
    }

    std::vector<TPOEntry>& FEntries;
    TPOEntry FEntry;
    bool FHasMsgId = false;
    bool FHasMsgStr = false;
    TField FField = TField::None;
    int FPluralIndex = 0;
};
// Evaluates a Plural-Forms expression for one n by recursive descent, C's precedence from ?: down
// to the unary !. Any fault (an unknown character, a missing parenthesis, a division by 0) makes
// Ok false.
class TPluralExpression
{
public:
    // Text is held as a view, so the string behind it must outlive the evaluation.
    TPluralExpression(QStringView Text, qint64 N) : FText(Text), FN(N) {}

    bool Evaluate(qint64& Value)
    {
        Value = Conditional();
        Skip();
        // All of the text must be used up: "n 1" reads n, finds no operator and fails because the
        // 1 is left over. Faults do not stop the descent; they only clear FOk, and the value is
        // then meaningless.
        return FOk && FAt == FText.size();
    }

private:
    qint64 Conditional()
    {
        const qint64 Condition = Binary(0);
        if (!Take(u"?"))
            return Condition;
        // Both branches are parsed and computed whichever is chosen, so a division by 0 in the
        // unused one is a fault as well. The recursion makes chains group to the right: "n==1 ? 0
        // : n==2 ? 1 : 2" gives 1 for n = 2.
        const qint64 Then = Conditional();
        if (!Take(u":"))
            FOk = false;
        const qint64 Else = Conditional();
        return Condition ? Then : Else;
    }

    // The binary operators by precedence, lowest first; the longer ones are tried first.
    qint64 Binary(int Level)
    {
        static const std::vector<std::vector<QStringView>> Levels{
            {u"||"}, {u"&&"}, {u"==", u"!="}, {u"<=", u">=", u"<", u">"}, {u"+", u"-"}, {u"*", u"/", u"%"}};
        // Past the last level there are no binary operators left, only operands.
        if (Level == int(Levels.size()))
            return Unary();
        qint64 Left = Binary(Level + 1);
        for (;;) {
            QStringView Operator;
            for (QStringView Candidate : Levels[Level])
                if (Take(Candidate)) {
                    Operator = Candidate;
                    break;
                }
            if (Operator.isEmpty())
                return Left;
            // The right operand is read one level higher, so equal operators group to the left:
            // 10-3-2 gives 5, not 9. The operand is read even when || or && is already decided,
            // since the position must move past it.
            Left = Apply(Operator, Left, Binary(Level + 1));
        }
    }

    qint64 Apply(QStringView Operator, qint64 Left, qint64 Right)
    {
        // Tested before the operators below, as an integer division by 0 is undefined in C++.
        if ((Operator == u"/" || Operator == u"%") && Right == 0) {
            FOk = false;
            return 0;
        }
        if (Operator == u"||")
            return Left || Right;
        if (Operator == u"&&")
            return Left && Right;
        if (Operator == u"==")
            return Left == Right;
        if (Operator == u"!=")
            return Left != Right;
        if (Operator == u"<=")
            return Left <= Right;
        if (Operator == u">=")
            return Left >= Right;
        if (Operator == u"<")
            return Left < Right;
        if (Operator == u">")
            return Left > Right;
        if (Operator == u"+")
            return Left + Right;
        if (Operator == u"-")
            return Left - Right;
        if (Operator == u"*")
            return Left * Right;
        if (Operator == u"/")
            return Left / Right;
        return Left % Right;
    }

    qint64 Unary()
    {
        // "!=" is not a negation.
        Skip();
        // The operand is read by Unary again, so negations can be repeated: "!!n" gives 1 for any
        // n other than 0.
        if (FAt + 1 < FText.size() && FText[FAt] == u'!' && FText[FAt + 1] != u'=') {
            ++FAt;
            return !Unary();
        }
        return Primary();
    }

    qint64 Primary()
    {
        if (Take(u"(")) {
            const qint64 Value = Conditional();
            if (!Take(u")"))
                FOk = false;
            return Value;
        }
        if (Take(u"n"))
            return FN;
        qint64 Value = 0;
        const qsizetype Start = FAt;
        // Plural rules count forms: their numbers are small, so more digits than this are a fault.
        while (FAt < FText.size() && FText[FAt].isDigit() && FAt - Start < 9)
            Value = Value * 10 + FText[FAt++].digitValue();
        // No digit where an operand is due means an unknown character or the end of the text. The
        // position does not move, so the character stays unread.
        if (FAt == Start)
            FOk = false;
        // A number of ten digits stops after nine; the tenth fits no operator and makes the
        // evaluation fail.
        return Value;
    }

    // Consumes Token only on a match. On a mismatch just the blanks before it are passed, so the
    // caller can try another token at the same place.
    bool Take(QStringView Token)
    {
        Skip();
        if (!FText.mid(FAt).startsWith(Token))
            return false;
        FAt += Token.size();
        return true;
    }

    void Skip()
    {
        while (FAt < FText.size() && FText[FAt].isSpace())
            ++FAt;
    }

    QStringView FText;
    qint64 FN;
    qsizetype FAt = 0;
    bool FOk = true;
};
} // namespace

TPluralRule TPluralRule::FromHeader(QStringView PluralForms)
{
    TPluralRule Rule;
    QString Expression;
    int Count = 0;
    // "nplurals=2; plural=(n != 1);" splits into a count of 2 and the expression "(n != 1)", which
    // gives 0 for 1, so the rule is accepted.
    for (QStringView Part : PluralForms.split(u';', Qt::SkipEmptyParts)) {
        Part = Part.trimmed();
        // A count that is no number becomes 0 and fails the range test below, which leaves the
        // rule at its defaults.
        if (Part.startsWith(u"nplurals="))
            Count = Part.mid(9).trimmed().toInt();
        else if (Part.startsWith(u"plural="))
            Expression = Part.mid(7).trimmed().toString();
    }
    qint64 Value = 0;
    // A rule that cannot pick a form for 1 picks none.
    if (Count >= 1 && Count <= 100 && TPluralExpression(Expression, 1).Evaluate(Value)) {
        Rule.FCount = Count;
        Rule.FExpression = Expression;
    }
    return Rule;
}

qsizetype TPluralRule::Form(qint64 N) const
{
    qint64 Value = 0;
    // Faults and values outside the range fall back to the last form: with three forms, a result
    // of 5 gives index 2. The trial with 1 in FromHeader does not cover other numbers, so the test
    // is needed here again.
    if (!TPluralExpression(FExpression, N).Evaluate(Value) || Value < 0 || Value >= FCount)
        return FCount - 1;
    return qsizetype(Value);
}

bool TPOEntry::IsUsable() const
{
    return !Flags.contains(QLatin1String("fuzzy")) && !Flags.contains(QLatin1String("badformat"));
}

QString TPOEntry::Translation() const
{
    // value(0) gives an empty text when there is no msgstr, where an index would be out of range.
    // An untranslated entry thus reads as its source text.
    const QString Text = MsgStr.value(0);
    return Text.isEmpty() ? MsgId : Text;
}

QString UnescapePOText(QStringView Text)
{
    QString Result;
    Result.reserve(Text.size());
    qsizetype I = 0;
    while (I < Text.size()) {
        // Runs without escapes are copied whole: per-character appends dominated loading.
        qsizetype End = I;
        while (End < Text.size() && Text[End] != u'\\' && Text[End] != u'"')
            ++End;
        Result.append(Text.mid(I, End - I));
        // Ends at the closing quote, at the end of the text, or at a lone backslash in last place,
        // which is dropped. For a\nb" the loop copies "a", adds a line feed, copies "b" and stops
        // at the quote.
        if (End + 1 >= Text.size() || Text[End] == u'"')
            break;
        const QChar Escaped = Text[End + 1];
        switch (Escaped.unicode()) {
        case 'n':
            Result += u'\n';
            break;
        case 't':
            Result += u'\t';
            break;
        case 'r':
            Result += u'\r';
            break;
        case 'a':
            Result += u'\a';
            break;
        case 'b':
            Result += u'\b';
            break;
        case 'f':
            Result += u'\f';
            break;
        case 'v':
            Result += u'\v';
            break;
        default:
            Result += Escaped;
        }
        // Skips the backslash and the character after it, so an escaped quote is not seen as the
        // closing one.
        I = End + 2;
    }
    return Result;
}

bool TPOFile::LoadFromFile(const QString& FileName, QString* ErrorText)
{
    QString Text;
    const bool Ok = ReadTextFile(FileName, Text, ErrorText);
    // Runs after a failed read too, so the entries of an earlier file do not survive.
    LoadFromText(Text);
    return Ok;
}

void TPOFile::LoadFromText(const QString& Text)
{
    FEntries.clear();
    FPluralRule = TPluralRule();
    FByKey.clear();
    FByMsgId.clear();
    FByContext.clear();

    TPOParser Parser(FEntries);
    TLineSplitter Splitter(Text);
    for (QStringView Line; Splitter.Next(Line);)
        Parser.ParseLine(Line);
    // Closes the last entry, which must be done before the indexes below are built from FEntries.
    Parser.Flush();

    FByMsgId.reserve(qsizetype(FEntries.size()));
    FByContext.reserve(qsizetype(FEntries.size()));
    FByKey.reserve(qsizetype(FEntries.size()));
    // The first entry of a name wins. The header (empty msgid) is never found by its source text,
    // or an empty caption would turn into the header.
    for (qsizetype I = 0; I < qsizetype(FEntries.size()); ++I) {
        const TPOEntry& Entry = FEntries[I];
        // Keys are stored in upper case, and lookups convert theirs in the same way; both sides
        // must stay alike.
        for (const QString& Key : Entry.Keys)
            if (!FByKey.contains(AsciiUpperCase(Key)))
                FByKey.insert(AsciiUpperCase(Key), I);
        // The header remains in FEntries and can be reached by its keys, but it is left out of the
        // other two indexes.
        if (Entry.MsgId.isEmpty()) {
            for (QStringView Line : QStringView(Entry.Translation()).split(u'\n'))
                if (Line.startsWith(u"Plural-Forms:"))
                    FPluralRule = TPluralRule::FromHeader(Line.mid(13));
            continue;
        }
        if (!FByMsgId.contains(Entry.MsgId))
            FByMsgId.insert(Entry.MsgId, I);
        // The separator keeps the two parts apart: without it "ab" with "c" and "a" with "bc"
        // would share a key. An entry without a context starts with the separator, so an empty
        // context finds only such entries.
        const QString ContextKey = Entry.Context + ContextSeparator + Entry.MsgId;
        if (!FByContext.contains(ContextKey))
            FByContext.insert(ContextKey, I);
    }
}

const TPOEntry* TPOFile::Find(const QHash<QString, qsizetype>& Index, const QString& Name) const
{
    const auto It = Index.constFind(Name);
    // The pointer leads into FEntries and holds only until the next load.
    return It == Index.constEnd() ? nullptr : &FEntries[*It];
}

QString TPOFile::Translate(const QString& Key, const QString& SourceText) const
{
    const TPOEntry* Entry = Key.isEmpty() ? nullptr : Find(FByKey, AsciiUpperCase(Key));
    // The source text is tried only when the key finds no entry. An entry found by key but flagged
    // as unusable ends the search, and the source text is returned.
    if (!Entry && !SourceText.isEmpty())
        Entry = Find(FByMsgId, SourceText);
    return Entry && Entry->IsUsable() ? Entry->Translation() : SourceText;
}

QString TPOFile::TranslateInContext(const QString& Context, const QString& SourceText) const
{
    const TPOEntry* Entry = Find(FByContext, Context + ContextSeparator + SourceText);
    // Unlike Translate, this gives an empty text when no usable entry exists, so the caller can
    // tell a miss. An entry with an empty msgstr still gives its source text.
    return Entry && Entry->IsUsable() ? Entry->Translation() : QString();
}

QStringList TPOFile::TranslateForms(const QString& Key) const
{
    const TPOEntry* Entry = Find(FByKey, AsciiUpperCase(Key));
    // All forms or none: an entry with fewer forms than the rule counts is refused, as Form could
    // give an index beyond its list.
    if (!Entry || !Entry->IsUsable() || Entry->MsgIdPlural.isEmpty() || Entry->MsgStr.size() < FPluralRule.Count())
        return {};
    // Forms beyond the rule's count are cut off, so an empty one among them does not matter to the
    // test below.
    const QStringList Forms = Entry->MsgStr.mid(0, FPluralRule.Count());
    if (std::any_of(Forms.begin(), Forms.end(), [](const QString& Form) { return Form.isEmpty(); }))
        return {};
    return Forms;
}
