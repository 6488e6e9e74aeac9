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

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include "base/uEndingSignals.h"

#include <termios.h>
#include <unistd.h>
#endif

namespace {
TResourceString sCheckLine("upasswordcheck.scheckline", "%s: %s bits, about 10^%s guesses (%s)");
TResourceString sComplies("upasswordcheck.scomplies", "complies");
TResourceString sFails("upasswordcheck.sfails", "fails: %s");
TResourceString sBreached("upasswordcheck.sbreached", "in the breach list (count: %s)");
TResourceString sNotBreached("upasswordcheck.snotbreached", "not in the breach list");
TResourceString sTooLong("upasswordcheck.stoolong", "%s: too long to estimate (more than %s characters)");
TResourceString sPrompt("upasswordcheck.sprompt", "Password to check: ");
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

// The longest password that is estimated: the estimator's time and memory grow fast with the
// length, and no one types more.
constexpr qsizetype MaxCheckedCharacters = 1024;
// No character takes more than four bytes in UTF-8.
constexpr qsizetype MaxCheckedBytes = 4 * MaxCheckedCharacters;

// zxcvbn's estimate in bits: log2 of the guesses an attacker who knows common patterns needs.
double EstimatedBits(const QString& Password)
{
#ifdef VORNAK_ZXCVBN
    const TZxcvbnMatch Match = ZxcvbnMatcher();
    // The estimator reads a C string, which would end at a NUL: it counts there as any other
    // control character does.
    QByteArray Bytes = Password.toUtf8();
    std::replace(Bytes.begin(), Bytes.end(), '\0', '\x01');
    const double Bits = Match(Bytes.constData(), nullptr, nullptr);
    WipeInPlace(Bytes);
    return Bits;
#else
    Q_UNUSED(Password);
    throw EVornakError(sNoEstimator.Text());
#endif
}

qsizetype CodePointCount(QStringView Text)
{
    return Text.size() - std::count_if(Text.begin(), Text.end(), [](QChar Unit) { return Unit.isLowSurrogate(); });
}

// Some bytes of Input, as many as are there (a terminal gives one line): -1 on a failure.
qsizetype ReadSome(std::FILE* Input, char* Buffer, qsizetype Size)
{
    for (;;) {
#ifdef Q_OS_WIN
        const int Count = _read(_fileno(Input), Buffer, unsigned(Size));
#else
        const ssize_t Count = read(fileno(Input), Buffer, size_t(Size));
#endif
        if (Count >= 0 || errno != EINTR)
            return qsizetype(Count);
    }
}

// The lines of Input, read straight from its descriptor into a buffer of ours that is wiped as
// soon as a line is taken from it: a stdio buffer keeps the last line while the next is awaited.
// A line keeps at most MaxCheckedBytes; what is longer is only counted.
class TLineReader
{
public:
    explicit TLineReader(std::FILE* Input) : FInput(Input) { FLine.reserve(MaxCheckedBytes + 1); }
    ~TLineReader()
    {
        std::memset(FBuffer, 0, sizeof(FBuffer));
        WipeInPlace(FLine);
    }
    TLineReader(const TLineReader&) = delete;
    TLineReader& operator=(const TLineReader&) = delete;

    // The next line without its line end (LF or CR LF) in Line(); false at the end of the input
    // or on a failure (Failed()).
    bool Next()
    {
        WipeInPlace(FLine);
        FLine.resize(0);
        FTooLong = false;
        bool Any = false;
        for (;;) {
            if (FStart == FEnd && !Fill())
                return Any && !FFailed;
            Any = true;
            char* Begin = FBuffer + FStart;
            char* const End = FBuffer + FEnd;
            char* const LineEnd = std::find(Begin, End, '\n');
            Keep(Begin, LineEnd);
            FStart = qsizetype((LineEnd == End ? End : LineEnd + 1) - FBuffer);
            std::memset(Begin, 0, size_t(FBuffer + FStart - Begin));
            if (LineEnd != End)
                break;
        }
        if (!FTooLong && FLine.endsWith('\r'))
            FLine.chop(1);
        return true;
    }

    const QByteArray& Line() const { return FLine; }
    bool TooLong() const { return FTooLong; }
    bool Failed() const { return FFailed; }

private:
    bool Fill()
    {
        FStart = FEnd = 0;
        const qsizetype Count = ReadSome(FInput, FBuffer, sizeof(FBuffer));
        FFailed = Count < 0;
        FEnd = std::max<qsizetype>(Count, 0);
        return Count > 0;
    }

    // Within the capacity reserved at the start, so that no copy of a password is left behind
    // in memory that a growing buffer gave back.
    void Keep(const char* Begin, const char* End)
    {
        const qsizetype Room = MaxCheckedBytes + 1 - FLine.size();
        FTooLong = FTooLong || End - Begin > Room;
        FLine.append(Begin, std::min<qsizetype>(End - Begin, Room));
    }

    std::FILE* FInput;
    char FBuffer[65536];
    qsizetype FStart = 0;
    qsizetype FEnd = 0;
    QByteArray FLine;
    bool FTooLong = false;
    bool FFailed = false;
};

#ifdef Q_OS_UNIX
// The terminal's settings before its echo was turned off, put back by the handler of the signals
// that end the run too: a terminal left without echo looks broken.
struct termios SavedTerminal;
std::atomic<int> QuietTerminal{-1};

void RestoreTerminal()
{
    if (const int Descriptor = QuietTerminal.exchange(-1); Descriptor >= 0)
        tcsetattr(Descriptor, TCSAFLUSH, &SavedTerminal);
}
#endif

// On a terminal, as passwd does: what is typed is not shown, and each password is asked for on
// standard error, which the passwords' lines on standard output do not mix with in a pipe.
class TPasswordPrompt
{
public:
    explicit TPasswordPrompt(std::FILE* Input)
    {
#ifdef Q_OS_UNIX
        const int Descriptor = fileno(Input);
        if (!isatty(Descriptor) || tcgetattr(Descriptor, &SavedTerminal) != 0)
            return;
        struct termios Quiet = SavedTerminal;
        Quiet.c_lflag &= tcflag_t(~(ECHO | ECHOE | ECHOK | ECHONL));
        RunOnEndingSignal(RestoreTerminal);
        QuietTerminal = Descriptor;
        FActive = tcsetattr(Descriptor, TCSAFLUSH, &Quiet) == 0;
#else
        Q_UNUSED(Input);
#endif
    }
    ~TPasswordPrompt()
    {
#ifdef Q_OS_UNIX
        RestoreTerminal();
#endif
        if (FActive)
            WriteConsoleText(stderr, QStringLiteral("\n"));
    }
    TPasswordPrompt(const TPasswordPrompt&) = delete;
    TPasswordPrompt& operator=(const TPasswordPrompt&) = delete;

    void Ask() const
    {
        if (FActive)
            WriteConsoleText(stderr, sPrompt.Text());
    }
    // The line end typed was not shown either.
    void Answered() const
    {
        if (FActive)
            WriteConsoleText(stderr, QStringLiteral("\n"));
    }

private:
    bool FActive = false;
};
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
    TLineReader Reader(Input);
    const TPasswordPrompt Prompt(Input);
    qint64 Number = 1;
    for (Prompt.Ask(); Reader.Next(); Prompt.Ask(), ++Number) {
        Prompt.Answered();
        const QString Password = Reader.TooLong() ? QString() : QString::fromUtf8(Reader.Line());
        if (Reader.TooLong() || CodePointCount(Password) > MaxCheckedCharacters) {
            WriteConsoleText(Output, FormatMessage(sTooLong.Text(),
                                                   {QString::number(Number), QString::number(MaxCheckedCharacters)}) +
                                         u'\n');
        } else {
            WriteConsoleText(Output, CheckLine(Number, Password, Rules, Breaches) + u'\n');
        }
        // No copy of a password outlives its line.
        WipeInPlace(Password);
    }
    return !Reader.Failed();
}
