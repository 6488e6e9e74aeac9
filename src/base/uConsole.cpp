// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uConsole.h"

#include "base/uConfig.h"

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {
#ifdef Q_OS_WIN
// A console shows every character written as UTF-16; bytes in any code page would lose some.
bool WriteToConsole(std::FILE* Stream, const QString& Text)
{
    const HANDLE Handle = HANDLE(_get_osfhandle(_fileno(Stream)));
    DWORD Mode = 0;
    if (Handle == INVALID_HANDLE_VALUE || !GetConsoleMode(Handle, &Mode))
        return false;
    std::fflush(Stream);
    const std::wstring Wide = Text.toStdWString();
    DWORD Written = 0;
    return WriteConsoleW(Handle, Wide.data(), DWORD(Wide.size()), &Written, nullptr) != 0;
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

void AttachParentConsole()
{
#ifdef Q_OS_WIN
    const auto Redirected = [](DWORD Which) {
        const HANDLE Handle = GetStdHandle(Which);
        return Handle && Handle != INVALID_HANDLE_VALUE;
    };
    const bool Out = Redirected(STD_OUTPUT_HANDLE);
    const bool Err = Redirected(STD_ERROR_HANDLE);
    if ((Out && Err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!Out)
        std::freopen("CONOUT$", "w", stdout);
    if (!Err)
        std::freopen("CONOUT$", "w", stderr);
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
    QString Line = Text;
    Line.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    WriteConsoleText(stderr, QLatin1String(Config::ApplicationName) + QLatin1String(": ") + Line + u'\n');
}
