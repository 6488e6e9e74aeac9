// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uPasswordCheck.h"

#include "base/uConsole.h"
#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uSecretWipe.h"
#include "generator/uPasswordStrength.h"
#include "generator/uRuleCompliance.h"

#ifdef VORNAK_ZXCVBN
#include <zxcvbn.h>
#ifdef VORNAK_ZXCVBN_LIBRARY
#include <dlfcn.h>
#endif
#endif

#include <cmath>
#include <string>

namespace {
TResourceString sCheckLine("upasswordcheck.scheckline", "%s: %s bits, about 10^%s guesses (%s)");
TResourceString sComplies("upasswordcheck.scomplies", "complies");
TResourceString sFails("upasswordcheck.sfails", "fails: %s");
TResourceString sBreached("upasswordcheck.sbreached", "in the breach list (count: %s)");
TResourceString sNotBreached("upasswordcheck.snotbreached", "not in the breach list");
TResourceString sNoEstimator("upasswordcheck.snoestimator", "This build of Vornak has no strength estimator (zxcvbn).");

#ifdef VORNAK_ZXCVBN
using TZxcvbnMatch = decltype(&ZxcvbnMatch);

// zxcvbn's matcher. Where it is loaded at run time (ELF platforms), only --check maps the library
// and its dictionaries; every other run starts without them.
TZxcvbnMatch ZxcvbnMatcher()
{
#ifdef VORNAK_ZXCVBN_LIBRARY
    static const TZxcvbnMatch Matcher = [] {
        void* Library = dlopen(VORNAK_ZXCVBN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        return Library ? reinterpret_cast<TZxcvbnMatch>(dlsym(Library, "ZxcvbnMatch")) : nullptr;
    }();
    if (!Matcher)
        throw EVornakError(sNoEstimator.Text());
    return Matcher;
#else
    return &ZxcvbnMatch;
#endif
}
#endif

// zxcvbn's estimate in bits: log2 of the guesses an attacker who knows common patterns needs.
double EstimatedBits(const QString& Password)
{
#ifdef VORNAK_ZXCVBN
    const TZxcvbnMatch Match = ZxcvbnMatcher();
    const QByteArray Bytes = Password.toUtf8();
    const double Bits = Match(Bytes.constData(), nullptr, nullptr);
    WipeInPlace(Bytes);
    return Bits;
#else
    Q_UNUSED(Password);
    throw EVornakError(sNoEstimator.Text());
#endif
}

// One line of Input without its line end; false at the end of the input.
bool ReadLine(std::FILE* Input, std::string& Line)
{
    Line.clear();
    int Ch = 0;
    while ((Ch = std::fgetc(Input)) != EOF && Ch != '\n')
        Line.push_back(char(Ch));
    if (!Line.empty() && Line.back() == '\r')
        Line.pop_back();
    return Ch != EOF || !Line.empty();
}
} // namespace

QString CheckLine(qint64 LineNumber, const QString& Password, const std::optional<TPasswordRules>& Rules,
                  TBreachList* Breaches)
{
    const double Bits = EstimatedBits(Password);
    QString Line = FormatMessage(sCheckLine.Text(), {QString::number(LineNumber), QString::number(Bits, 'f', 1),
                                                     QString::number(Bits * std::log10(2.0), 'f', 1),
                                                     StrengthBandName(StrengthBand(Bits))});
    if (Rules) {
        const QString Violation = RuleViolation(*Rules, Password);
        Line +=
            QStringLiteral("; ") + (Violation.isEmpty() ? sComplies.Text() : FormatMessage(sFails.Text(), {Violation}));
    }
    if (Breaches) {
        const qint64 Seen = Breaches->TimesSeen(Password);
        Line += QStringLiteral("; ") +
                (Seen > 0 ? FormatMessage(sBreached.Text(), {QString::number(Seen)}) : sNotBreached.Text());
    }
    return Line;
}

bool CheckPasswords(std::FILE* Input, std::FILE* Output, const std::optional<TPasswordRules>& Rules,
                    TBreachList* Breaches)
{
    std::string Line;
    for (qint64 Number = 1; ReadLine(Input, Line); ++Number) {
        const QString Password = QString::fromUtf8(Line);
        WriteConsoleText(Output, CheckLine(Number, Password, Rules, Breaches) + u'\n');
        // No copy of a password outlives its line.
        std::fill(Line.begin(), Line.end(), '\0');
        WipeInPlace(Password);
    }
    return std::ferror(Input) == 0;
}
