// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uConsole.h"

#include "base/uConfig.h"
#include "base/uTextUtils.h"

#include <algorithm>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {
#ifdef Q_OS_WIN
// The standard handles themselves for the standard streams: a GUI-subsystem program that attached
// to a console later has them, while its C runtime streams may still have no file behind them.
HANDLE StreamHandle(std::FILE* Stream)
{
    if (Stream == stdout)
        return GetStdHandle(STD_OUTPUT_HANDLE);
    if (Stream == stderr)
        return GetStdHandle(STD_ERROR_HANDLE);
    return HANDLE(_get_osfhandle(_fileno(Stream)));
}

// A console shows every character written as UTF-16; bytes in any code page would lose some.
bool WriteToConsole(std::FILE* Stream, const QString& Text)
{
    const HANDLE Handle = StreamHandle(Stream);
    DWORD Mode = 0;
    if (Handle == INVALID_HANDLE_VALUE || !GetConsoleMode(Handle, &Mode))
        return false;
    std::fflush(Stream);
    const std::wstring Wide = Text.toStdWString();
    DWORD Written = 0;
    return WriteConsoleW(Handle, Wide.data(), DWORD(Wide.size()), &Written, nullptr) != 0;
}

// A console program always has one; a GUI-subsystem program only when its caller gave it one (a
// redirection) or it attached to its caller's console.
bool HasStandardHandle(DWORD Which)
{
    const HANDLE Handle = GetStdHandle(Which);
    return Handle && Handle != INVALID_HANDLE_VALUE;
}
#endif
} // namespace

void WriteConsoleText(std::FILE* Stream, const QString& Text)
{
#ifdef Q_OS_WIN
    if (WriteToConsole(Stream, Text))
        return;
    SetBinaryOutput(Stream);
    const QByteArray Bytes = Text.toUtf8();
#else
    const QByteArray Bytes = Text.toLocal8Bit();
#endif
    std::fwrite(Bytes.constData(), 1, size_t(Bytes.size()), Stream);
    std::fflush(Stream);
}

bool AttachParentConsole()
{
#ifdef Q_OS_WIN
    const bool Out = HasStandardHandle(STD_OUTPUT_HANDLE);
    const bool Err = HasStandardHandle(STD_ERROR_HANDLE);
    if (Out && Err)
        return false;
    // A console of its own already (its creator gave it the one it runs in) serves as well.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
        return false;
    // The standard handles that are missing: the console's own, which every later write uses.
    const HANDLE Console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (Console == INVALID_HANDLE_VALUE)
        return false;
    if (!Out)
        SetStdHandle(STD_OUTPUT_HANDLE, Console);
    if (!Err)
        SetStdHandle(STD_ERROR_HANDLE, Console);
    return true;
#else
    return false;
#endif
}

void SetBinaryOutput(std::FILE* Stream)
{
#ifdef Q_OS_WIN
    std::fflush(Stream);
    _setmode(_fileno(Stream), _O_BINARY);
#else
    Q_UNUSED(Stream);
#endif
}

void PrintToStandardError(const QString& Text)
{
    // Values in messages come from files and the command line: none reaches the terminal raw.
    QString Line = Text;
    Line.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Line = EscapeControls(Line);
#ifdef Q_OS_WIN
    // vornak.exe started from a shortcut has nowhere to write: the message is shown instead.
    if (!HasStandardHandle(STD_ERROR_HANDLE)) {
        MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(Line.utf16()),
                    reinterpret_cast<const wchar_t*>(QString::fromLatin1(Config::ApplicationName).utf16()),
                    MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
        return;
    }
#endif
    WriteConsoleText(stderr, QLatin1String(Config::ApplicationName) + QLatin1String(": ") + Line + u'\n');
}

bool IsTerminal(std::FILE* Stream)
{
#ifdef Q_OS_WIN
    DWORD Mode = 0;
    return GetConsoleMode(StreamHandle(Stream), &Mode) != 0;
#else
    return isatty(fileno(Stream)) == 1;
#endif
}

int ConsoleColumns(std::FILE* Stream)
{
    // Narrower than this, no column of the help would hold a word.
    const int Narrowest = 40;
    bool IsNumber = false;
    const int Columns = qEnvironmentVariable("COLUMNS").toInt(&IsNumber);
    if (IsNumber && Columns > 0)
        return std::max(Columns, Narrowest);
#ifdef Q_OS_WIN
    CONSOLE_SCREEN_BUFFER_INFO Info;
    if (GetConsoleScreenBufferInfo(StreamHandle(Stream), &Info))
        return std::max(int(Info.srWindow.Right - Info.srWindow.Left + 1), Narrowest);
#else
    winsize Size{};
    if (IsTerminal(Stream) && ioctl(fileno(Stream), TIOCGWINSZ, &Size) == 0 && Size.ws_col > 0)
        return std::max(int(Size.ws_col), Narrowest);
#endif
    return 80;
}
