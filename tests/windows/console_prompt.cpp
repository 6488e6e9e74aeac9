// SPDX-License-Identifier: GPL-3.0-or-later
// console_prompt COMMAND-LINE: runs the command line as cmd runs a program typed at its prompt, in
// a console of its own: the child gets no standard handles (cmd gives a GUI-subsystem program none)
// and is waited for. Prints the child's exit status on the first line, then the console's text,
// its runs of spaces made one, onto the standard output it was given.
#include <windows.h>

#include <string>

namespace {
void Write(HANDLE Out, const std::wstring& Text)
{
    const int Size = WideCharToMultiByte(CP_UTF8, 0, Text.data(), int(Text.size()), nullptr, 0, nullptr, nullptr);
    std::string Bytes(size_t(Size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), int(Text.size()), Bytes.data(), Size, nullptr, nullptr);
    DWORD Written = 0;
    WriteFile(Out, Bytes.data(), DWORD(Bytes.size()), &Written, nullptr);
}

std::wstring ConsoleText(HANDLE Console)
{
    CONSOLE_SCREEN_BUFFER_INFO Info{};
    if (!GetConsoleScreenBufferInfo(Console, &Info))
        return L"(no console buffer)";
    const DWORD Cells = DWORD(Info.dwSize.X) * DWORD(Info.dwCursorPosition.Y + 1);
    std::wstring Text(Cells, L' ');
    DWORD Read = 0;
    ReadConsoleOutputCharacterW(Console, Text.data(), Cells, COORD{0, 0}, &Read);
    Text.resize(Read);
    std::wstring Joined;
    for (const wchar_t Character : Text)
        if (Character != L' ' || (!Joined.empty() && Joined.back() != L' '))
            Joined += Character;
    return Joined;
}
} // namespace

int wmain()
{
    const HANDLE Out = GetStdHandle(STD_OUTPUT_HANDLE);
    const wchar_t* CommandLine = GetCommandLineW();
    // The child's command line: this one without its own first word.
    bool Quoted = false;
    for (; *CommandLine && (Quoted || *CommandLine != L' '); ++CommandLine)
        if (*CommandLine == L'"')
            Quoted = !Quoted;
    while (*CommandLine == L' ')
        ++CommandLine;
    std::wstring Child(CommandLine);

    FreeConsole();
    if (!AllocConsole()) {
        Write(Out, L"no console\n");
        return 2;
    }
    const HANDLE Console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW Startup{};
    Startup.cb = sizeof Startup;
    Startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION Process{};
    if (!CreateProcessW(nullptr, Child.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Startup, &Process)) {
        Write(Out, L"cannot start " + Child + L"\n");
        return 2;
    }
    if (WaitForSingleObject(Process.hProcess, 60000) != WAIT_OBJECT_0) {
        TerminateProcess(Process.hProcess, 99);
        Write(Out, L"no end within 60 seconds\n");
        return 2;
    }
    DWORD Status = 0;
    GetExitCodeProcess(Process.hProcess, &Status);
    Write(Out, std::to_wstring(Status) + L"\n" + ConsoleText(Console) + L"\n");
    return 0;
}
