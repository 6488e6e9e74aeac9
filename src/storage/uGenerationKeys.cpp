// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uGenerationKeys.h"

#include "base/uTextUtils.h"
#include "generator/uGenerationParameters.h"
#include "storage/uIniFile.h"

namespace {
const QChar Quote = u'"';

// How a text key is written: as it is, or quoted (EncodeWordDelimiter).
enum class TKeyForm
{
    Plain,
    Quoted
};

// The table: each generation key once, with its field and its default, in the file's order.
// Visit(Key, Field, Default, Form) is called for every row.
template <typename TKeys, typename TVisitor>
void ForEachGenerationKey(TKeys& Keys, TVisitor&& Visit)
{
    const TKeyForm Plain = TKeyForm::Plain;
    Visit(u"GeneratorType", Keys.GeneratorType, qint32(gtCharacters), Plain);
    Visit(u"PasswordLength", Keys.PasswordLength, qint32(10), Plain);
    Visit(u"NumberOfPasswords", Keys.NumberOfPasswords, qint32(5), Plain);
    Visit(u"UseLowerLetters", Keys.UseLowerLetters, true, Plain);
    Visit(u"UseUpperLetters", Keys.UseUpperLetters, true, Plain);
    Visit(u"UseDigits", Keys.UseDigits, true, Plain);
    Visit(u"DoubleDigitProbability", Keys.DoubleDigitProbability, true, Plain);
    Visit(u"NoSimilarChars", Keys.NoSimilarChars, true, Plain);
    Visit(u"CustomChars", Keys.CustomChars, QString(), Plain);
    Visit(u"CustomFormat", Keys.CustomFormat, QString(), Plain);
    Visit(u"UseCustomChars", Keys.UseCustomChars, false, Plain);
    Visit(u"UseCustomFormat", Keys.UseCustomFormat, false, Plain);
    Visit(u"NumberOfWords", Keys.NumberOfWords, qint32(5), Plain);
    Visit(u"WordDelimiter", Keys.WordDelimiter, QStringLiteral("-"), TKeyForm::Quoted);
    Visit(u"WordListName", Keys.WordListName, QString(), Plain);
    Visit(u"WordCase", Keys.WordCase, qint32(pgcNone), Plain);
    Visit(u"AddRandomDigitAndSymbol", Keys.AddRandomDigitAndSymbol, false, Plain);
}

void ReadKey(const TIniFile& Ini, QStringView Section, QStringView Key, qint32& Field, TKeyForm)
{
    Field = Ini.ReadInteger(Section, Key, Field);
}

void ReadKey(const TIniFile& Ini, QStringView Section, QStringView Key, bool& Field, TKeyForm)
{
    Field = Ini.ReadBool(Section, Key, Field);
}

void ReadKey(const TIniFile& Ini, QStringView Section, QStringView Key, QString& Field, TKeyForm Form)
{
    if (Form == TKeyForm::Quoted)
        Field = TGenerationKeys::DecodeWordDelimiter(
            Ini.ReadString(Section, Key, TGenerationKeys::EncodeWordDelimiter(Field)));
    else
        Field = Ini.ReadString(Section, Key, Field);
}

void WriteKey(TIniFile& Ini, QStringView Section, QStringView Key, qint32 Field, TKeyForm)
{
    Ini.WriteInteger(Section, Key, Field);
}

void WriteKey(TIniFile& Ini, QStringView Section, QStringView Key, bool Field, TKeyForm)
{
    Ini.WriteBool(Section, Key, Field);
}

void WriteKey(TIniFile& Ini, QStringView Section, QStringView Key, const QString& Field, TKeyForm Form)
{
    Ini.WriteString(Section, Key, Form == TKeyForm::Quoted ? TGenerationKeys::EncodeWordDelimiter(Field) : Field);
}
} // namespace

void TGenerationKeys::LoadKeys(const TIniFile& Ini, QStringView Section)
{
    ForEachGenerationKey(*this, [&](QStringView Key, auto& Field, const auto&, TKeyForm Form) {
        ReadKey(Ini, Section, Key, Field, Form);
    });
}

void TGenerationKeys::SaveKeys(TIniFile& Ini, QStringView Section) const
{
    ForEachGenerationKey(*this, [&](QStringView Key, const auto& Field, const auto&, TKeyForm Form) {
        WriteKey(Ini, Section, Key, Field, Form);
    });
}

void TGenerationKeys::ResetKeys()
{
    ForEachGenerationKey(*this, [](QStringView, auto& Field, const auto& Default, TKeyForm) { Field = Default; });
}

QString TGenerationKeys::EncodeWordDelimiter(const QString& S)
{
    // The file's lines hold no line break, and no password either: one is dropped before the
    // quoting, not by the writer from the quoted text, so what is written decodes to what was meant.
    QString Doubled = RemoveLineBreaks(S);
    if (Doubled.isEmpty())
        return Doubled;
    Doubled.replace(Quote, QStringLiteral("\"\""));
    return Quote + Doubled + Quote;
}

QString TGenerationKeys::DecodeWordDelimiter(const QString& S)
{
    if (S.isEmpty() || S.front() != Quote)
        return S;
    QString Result;
    for (qsizetype I = 1; I < S.size(); ++I) {
        if (S[I] != Quote) {
            Result += S[I];
        } else if (I + 1 < S.size() && S[I + 1] == Quote) {
            Result += Quote;
            ++I;
        } else {
            break; // the closing quote; whatever follows it is dropped
        }
    }
    return Result;
}
