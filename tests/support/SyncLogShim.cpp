// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded (LD_PRELOAD) into a process under test: every fsync, fdatasync, rename and linkat
// call is passed on and then logged, in the order made, as one line of tab-separated fields
// ("fsync", path), ("rename", old path, new path) or ("link", old path, new path), to the file
// that VORNAK_SYNC_LOG names. Paths are absolute: a descriptor's as the system shows it (a file
// without a name as "/folder/#inode (deleted)"), a name relative to a folder joined to it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {
std::string DescriptorPath(int Descriptor)
{
    char Link[64];
    std::snprintf(Link, sizeof(Link), "/proc/self/fd/%d", Descriptor);
    char Path[4096];
    const ssize_t Length = readlink(Link, Path, sizeof(Path));
    return Length > 0 ? std::string(Path, size_t(Length)) : std::string("?");
}

std::string PathAt(int Folder, const char* Name)
{
    if (Name[0] == '/')
        return Name;
    if (Folder != AT_FDCWD)
        return DescriptorPath(Folder) + '/' + Name;
    char Current[4096];
    return std::string(getcwd(Current, sizeof(Current)) ? Current : "?") + '/' + Name;
}

void Log(const std::string& Line)
{
    const char* LogName = std::getenv("VORNAK_SYNC_LOG");
    if (!LogName)
        return;
    const int Saved = errno;
    const int Log = open(LogName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (Log >= 0) {
        const std::string Text = Line + '\n';
        [[maybe_unused]] const ssize_t Written = write(Log, Text.data(), Text.size());
        close(Log);
    }
    errno = Saved;
}

template <typename T> T* Next(const char* Name)
{
    return reinterpret_cast<T*>(dlsym(RTLD_NEXT, Name));
}
} // namespace

extern "C" {
int fsync(int Descriptor)
{
    static auto* Real = Next<int(int)>("fsync");
    const int Result = Real(Descriptor);
    Log("fsync\t" + DescriptorPath(Descriptor));
    return Result;
}

int fdatasync(int Descriptor)
{
    static auto* Real = Next<int(int)>("fdatasync");
    const int Result = Real(Descriptor);
    Log("fsync\t" + DescriptorPath(Descriptor));
    return Result;
}

int rename(const char* Old, const char* New)
{
    static auto* Real = Next<int(const char*, const char*)>("rename");
    // The old name is gone afterwards: its path is taken first.
    const std::string Line = "rename\t" + PathAt(AT_FDCWD, Old) + '\t' + PathAt(AT_FDCWD, New);
    const int Result = Real(Old, New);
    Log(Line);
    return Result;
}

int renameat(int OldFolder, const char* Old, int NewFolder, const char* New)
{
    static auto* Real = Next<int(int, const char*, int, const char*)>("renameat");
    const std::string Line = "rename\t" + PathAt(OldFolder, Old) + '\t' + PathAt(NewFolder, New);
    const int Result = Real(OldFolder, Old, NewFolder, New);
    Log(Line);
    return Result;
}

int linkat(int OldFolder, const char* Old, int NewFolder, const char* New, int Flags)
{
    static auto* Real = Next<int(int, const char*, int, const char*, int)>("linkat");
    // A descriptor's name in /proc stands for the file it is open on, which may have no name yet.
    int Descriptor = -1;
    std::string Source;
    if (Flags & AT_EMPTY_PATH)
        Source = DescriptorPath(OldFolder);
    else if (std::sscanf(Old, "/proc/self/fd/%d", &Descriptor) == 1)
        Source = DescriptorPath(Descriptor);
    else
        Source = PathAt(OldFolder, Old);
    const std::string Line = "link\t" + Source + '\t' + PathAt(NewFolder, New);
    const int Result = Real(OldFolder, Old, NewFolder, New, Flags);
    if (Result == 0)
        Log(Line);
    return Result;
}

int renameat2(int OldFolder, const char* Old, int NewFolder, const char* New, unsigned Flags)
{
    static auto* Real = Next<int(int, const char*, int, const char*, unsigned)>("renameat2");
    const std::string Line = "rename\t" + PathAt(OldFolder, Old) + '\t' + PathAt(NewFolder, New);
    const int Result = Real(OldFolder, Old, NewFolder, New, Flags);
    Log(Line);
    return Result;
}
}
