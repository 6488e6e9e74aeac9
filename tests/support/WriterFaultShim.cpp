// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded (LD_PRELOAD) into a process under test, it turns the file system against the writer,
// as the environment asks at the time of each call:
// - VORNAK_FAULT_NO_TMPFILE set: opening an unnamed file (O_TMPFILE) fails as on a file system
//   without them (EOPNOTSUPP), so that the named temporary file is taken;
// - VORNAK_FAULT_PLANT=PATH: the next file created by name (O_CREAT) finds a hard link to PATH
//   already at its name, as an attacker who guessed the name would put it there.
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {
using TOpenAt = int(int, const char*, int, ...);

int Faulty(TOpenAt* Real, int Folder, const char* Name, int Flags, mode_t Mode)
{
    if ((Flags & O_TMPFILE) == O_TMPFILE && std::getenv("VORNAK_FAULT_NO_TMPFILE")) {
        errno = EOPNOTSUPP;
        return -1;
    }
    if ((Flags & O_CREAT) && (Flags & O_TMPFILE) != O_TMPFILE) {
        if (const char* Planted = std::getenv("VORNAK_FAULT_PLANT")) {
            linkat(AT_FDCWD, Planted, Folder, Name, 0);
            unsetenv("VORNAK_FAULT_PLANT");
        }
    }
    return Real(Folder, Name, Flags, Mode);
}

mode_t ModeOf(int Flags, va_list Arguments)
{
    return (Flags & O_CREAT) || (Flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(Arguments, int)) : 0;
}
} // namespace

extern "C" {
// Tells a test that the shim is there.
int VornakWriterFaultShim = 1;

int openat(int Folder, const char* Name, int Flags, ...)
{
    static auto* Real = reinterpret_cast<TOpenAt*>(dlsym(RTLD_NEXT, "openat"));
    va_list Arguments;
    va_start(Arguments, Flags);
    const mode_t Mode = ModeOf(Flags, Arguments);
    va_end(Arguments);
    return Faulty(Real, Folder, Name, Flags, Mode);
}

int openat64(int Folder, const char* Name, int Flags, ...)
{
    static auto* Real = reinterpret_cast<TOpenAt*>(dlsym(RTLD_NEXT, "openat64"));
    va_list Arguments;
    va_start(Arguments, Flags);
    const mode_t Mode = ModeOf(Flags, Arguments);
    va_end(Arguments);
    return Faulty(Real, Folder, Name, Flags, Mode);
}
}
