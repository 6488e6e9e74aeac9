// SPDX-License-Identifier: GPL-3.0-or-later
// The rules parser. Where the language's reference reader skips what it cannot read, this one
// stops and names the place, so that a rule typed by hand never silently means less than it says.
#include "generator/uPasswordRules.h"

#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "base/uTextUtils.h"

#include <algorithm>

namespace {

// Turns a rules text such as "required: upper; minlength: 12" into character sets and limits,
// reading it once from left to right with a single position. Each property is read up to its ";"
// or the end of the text, and repeated properties combine: allowed classes unite, each required
// list stays a set of its own, and limits tighten. The first mistake throws EVornakError with its
// place, so a caller never gets half-read rules. The sets are bits indexed by character code and
// hold printable ASCII only.
TResourceString sRuleExpectedProperty("upasswordrules.sruleexpectedproperty",
                                      "Expected a property name at character %s of the password rules.");
TResourceString sRuleUnknownProperty("upasswordrules.sruleunknownproperty",
                                     "Unknown property \"%s\" at character %s of the password rules.");
TResourceString sRuleExpectedColon("upasswordrules.sruleexpectedcolon",
                                   "Expected \":\" after \"%s\" at character %s of the password rules.");
TResourceString sRuleExpectedClass("upasswordrules.sruleexpectedclass",
                                   "Expected a character class at character %s of the password rules.");
TResourceString sRuleUnknownClass("upasswordrules.sruleunknownclass",
                                  "Unknown character class \"%s\" at character %s of the password rules.");
TResourceString sRuleUnclosedClass("upasswordrules.sruleunclosedclass",
                                   "The character class at character %s of the password rules has no closing \"]\".");
TResourceString
    sRuleEmptyClass("upasswordrules.sruleemptyclass",
                    "The character class at character %s of the password rules holds no printable ASCII character.");
TResourceString sRuleDashInClass("upasswordrules.sruledashinclass",
                                 "The \"-\" at character %s of the password rules is not the first character of its "
                                 "class: a class lists its characters one by one, there are no ranges.");
TResourceString sRuleExpectedSeparator("upasswordrules.sruleexpectedseparator",
                                       "Expected \",\" or \";\" at character %s of the password rules.");
TResourceString sRuleBadNumber("upasswordrules.srulebadnumber",
                               "\"%s\" at character %s of the password rules is not a whole number from 0 to %s.");

[[noreturn]] void Fail(const TResourceString& Message, const QStringList& Arguments)
{
    throw EVornakError(FormatMessage(Message.Text(), Arguments));
}

QString Place(qsizetype Index)
{
    // Offsets count from 0 and messages from 1: a mistake at the very start is at character 1.
    return QString::number(Index + 1);
}

bool IsBlank(QChar Character)
{
    // Only these five count as blank. A no-break space, for example, is not skipped and ends in an
    // error that names its place.
    return Character == u' ' || Character == u'\t' || Character == u'\r' || Character == u'\n' || Character == u'\f';
}

bool IsWordCharacter(QChar Character)
{
    // The "-" is part of a word because names such as "max-consecutive" and "ascii-printable"
    // contain it.
    return (Character >= u'a' && Character <= u'z') || (Character >= u'A' && Character <= u'Z') ||
           (Character >= u'0' && Character <= u'9') || Character == u'-';
}

TCharSet PrintableWithoutSpace()
{
    return TCharSet::Range(u'!', u'~');
}

// The named classes, compared without regard to ASCII case. Space belongs to none of them: a
// password gets a space only when a custom class lists one.
std::optional<TCharSet> NamedClass(const QString& Name)
{
    // Only class names ignore case. ParseProperty compares property names exactly, so "Upper" is
    // read but "Required" is an unknown property.
    const QString Lower = AsciiLowerCase(Name);
    if (Lower == u"upper")
        return TCharSet::Range(u'A', u'Z');
    if (Lower == u"lower")
        return TCharSet::Range(u'a', u'z');
    if (Lower == u"digit")
        return TCharSet::Range(u'0', u'9');
    // What remains of the 94 printable characters after 52 letters and 10 digits: 32 punctuation
    // characters.
    if (Lower == u"special")
        return PrintableWithoutSpace().Without(TCharSet::Range(u'A', u'Z') | TCharSet::Range(u'a', u'z') |
                                               TCharSet::Range(u'0', u'9'));
    // Both names mean the same here, since a TCharSet has no place for characters beyond ASCII.
    if (Lower == u"ascii-printable" || Lower == u"unicode")
        return PrintableWithoutSpace();
    return std::nullopt;
}

// Reads one text once: the position and the collected rules are not reset between calls of Parse.
class TRulesParser
{
public:
    explicit TRulesParser(const QString& Text) : FText(Text) {}

    TPasswordRules Parse()
    {
        SkipBlanks();
        while (!AtEnd()) {
            ParseProperty();
            // ParseProperty returns only at a ";" or at the end, so past this test the position is
            // on a ";". A ";" after the last property is fine, but ";;" fails, because the second
            // one stands where a name is expected.
            if (AtEnd())
                break;
            ++FPos; // the ";" that ParseProperty stopped at
            SkipBlanks();
        }
        // Without a named class, everything printable but the space is allowed. Once one is named,
        // only named classes are, and required ones count: "required: digit" alone allows nothing
        // but digits.
        FRules.Allowed = FClassNamed ? FRules.Allowed : PrintableWithoutSpace();
        return FRules;
    }

private:
    bool AtEnd() const { return FPos >= FText.size(); }
    bool AtValueEnd() const { return AtEnd() || FText[FPos] == u';'; }
    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(FText[FPos]))
            ++FPos;
    }
    QString ReadWord()
    {
        // Gives an empty word and leaves the position alone when no word character is there; the
        // callers report that as a missing name.
        const qsizetype Start = FPos;
        while (!AtEnd() && IsWordCharacter(FText[FPos]))
            ++FPos;
        return FText.sliced(Start, FPos - Start);
    }
    void ExpectValueEnd()
    {
        SkipBlanks();
        if (!AtValueEnd())
            Fail(sRuleExpectedSeparator, {Place(FPos)});
    }

    // One property, up to the ";" after it or the end of the text.
    void ParseProperty()
    {
        const qsizetype Start = FPos;
        const QString Name = ReadWord();
        if (Name.isEmpty())
            Fail(sRuleExpectedProperty, {Place(Start)});
        const bool Classes = Name == u"required" || Name == u"allowed";
        if (!Classes && Name != u"minlength" && Name != u"maxlength" && Name != u"max-consecutive")
            Fail(sRuleUnknownProperty, {Name, Place(Start)});
        // No blanks are skipped before the colon, so "minlength : 8" is refused, while blanks
        // after it are fine.
        if (AtEnd() || FText[FPos] != u':')
            Fail(sRuleExpectedColon, {Name, Place(FPos)});
        ++FPos;
        SkipBlanks();
        // An empty value says nothing.
        if (AtValueEnd())
            return;
        if (Classes) {
            const TCharSet Set = ParseClassList();
            // Set only for a value that is not empty: "allowed:" with nothing after it leaves the
            // default set in force.
            FClassNamed = true;
            FRules.Allowed = FRules.Allowed | Set;
            // One entry for the whole list: "required: upper, digit" adds a single set of 36
            // characters, while "required: upper; required: digit" adds two separate ones.
            if (Name == u"required")
                FRules.Required.append(Set);
            return;
        }
        const int Value = ParseNumber();
        // The strictest value wins: "minlength: 8; minlength: 12" gives 12, and of two maximums
        // the smaller stays. On the first occurrence value_or compares the value with itself.
        if (Name == u"minlength")
            FRules.MinLength = std::max(FRules.MinLength.value_or(Value), Value);
        else if (Name == u"maxlength")
            FRules.MaxLength = std::min(FRules.MaxLength.value_or(Value), Value);
        else
            FRules.MaxConsecutive = std::min(FRules.MaxConsecutive.value_or(Value), Value);
    }

    TCharSet ParseClassList()
    {
        TCharSet Set = ParseClass();
        // A comma promises another class, so "upper," fails in ParseClass.
        for (SkipBlanks(); !AtEnd() && FText[FPos] == u','; SkipBlanks()) {
            ++FPos;
            SkipBlanks();
            Set = Set | ParseClass();
        }
        ExpectValueEnd();
        return Set;
    }

    TCharSet ParseClass()
    {
        if (!AtEnd() && FText[FPos] == u'[')
            return ParseCustomClass();
        const qsizetype Start = FPos;
        const QString Name = ReadWord();
        if (Name.isEmpty())
            Fail(sRuleExpectedClass, {Place(Start)});
        const std::optional<TCharSet> Set = NamedClass(Name);
        if (!Set)
            Fail(sRuleUnknownClass, {Name, Place(Start)});
        return *Set;
    }

    // "[" characters "]": a "]" belongs to the class only as its last character, written "]]";
    // a "-" only as its first. Characters other than printable ASCII are passed over, as the
    // language says, but a class left without any is a mistake.
    TCharSet ParseCustomClass()
    {
        // Start stays on the "[" for the messages and for telling whether a "-" comes first.
        // Inside the brackets ";" and "," are ordinary characters, as only "]" ends the class.
        const qsizetype Start = FPos++;
        TCharSet Set;
        for (;; ++FPos) {
            if (AtEnd())
                Fail(sRuleUnclosedClass, {Place(Start)});
            const QChar Character = FText[FPos];
            if (Character == u']') {
                // The first "]" ends the class either way; a second one right after it makes "]" a
                // member. "[ab]]" holds a, b and "]", "[]]" holds only "]", and "[]" is reported
                // as empty.
                const bool Doubled = FPos + 1 < FText.size() && FText[FPos + 1] == u']';
                if (Doubled)
                    Set.Add(Character);
                FPos += Doubled ? 2 : 1;
                break;
            }
            // "[-a]" is accepted, but "allowed: [a-z]" fails at character 12, the place of the
            // dash.
            if (Character == u'-' && FPos != Start + 1)
                Fail(sRuleDashInClass, {Place(FPos)});
            Set.Add(Character);
        }
        if (Set.IsEmpty())
            Fail(sRuleEmptyClass, {Place(Start)});
        return Set;
    }

    // A run of ASCII digits that ends the value.
    int ParseNumber()
    {
        const qsizetype Start = FPos;
        int Value = 0;
        bool InRange = true;
        for (; !AtEnd() && FText[FPos] >= u'0' && FText[FPos] <= u'9'; ++FPos) {
            Value = Value * 10 + (FText[FPos].unicode() - u'0');
            InRange = InRange && Value <= MaxRuleNumber;
            // Held at one above the limit, so the value does not grow with every further digit of
            // a long run. InRange has already recorded the excess.
            Value = std::min(Value, MaxRuleNumber + 1);
        }
        const bool Digits = FPos > Start;
        SkipBlanks();
        if (!Digits || !InRange || !AtValueEnd()) {
            // The message quotes the whole value up to the ";", so "minlength: 8 chars" names "8
            // chars" and not just the 8 that could be read.
            qsizetype End = FText.indexOf(u';', Start);
            End = End < 0 ? FText.size() : End;
            Fail(sRuleBadNumber,
                 {FText.sliced(Start, End - Start).trimmed(), Place(Start), QString::number(MaxRuleNumber)});
        }
        return Value;
    }

    // A reference, not a copy: the text must outlive the parser.
    const QString& FText;
    qsizetype FPos = 0;
    TPasswordRules FRules;
    bool FClassNamed = false;
};

} // namespace

TCharSet TCharSet::Of(QStringView Characters)
{
    TCharSet Set;
    for (const QChar Character : Characters)
        Set.Add(Character);
    return Set;
}

TCharSet TCharSet::Range(char16_t First, char16_t Last)
{
    TCharSet Set;
    // Both ends are included; a First above Last gives an empty set.
    for (char16_t Character = First; Character <= Last; ++Character)
        Set.Add(QChar(Character));
    return Set;
}

bool TCharSet::Contains(QChar Character) const
{
    // The size is checked first, so that test is only asked about a position the bits have.
    return Character.unicode() < FBits.size() && FBits.test(Character.unicode());
}

void TCharSet::Add(QChar Character)
{
    // Other characters are dropped without an error. ParseCustomClass relies on this and
    // afterwards checks that something was left.
    if (Character >= u' ' && Character <= u'~')
        FBits.set(Character.unicode());
}

QString TCharSet::Characters() const
{
    QString Result;
    // The result is in ASCII order with each character once, however the set was written: "[cba]"
    // gives "abc".
    for (char16_t Character = u' '; Character <= u'~'; ++Character) {
        if (FBits.test(Character))
            Result.append(QChar(Character));
    }
    return Result;
}

TPasswordRules ParsePasswordRules(const QString& Text)
{
    return TRulesParser(Text).Parse();
}
