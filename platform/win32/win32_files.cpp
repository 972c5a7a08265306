// Files through the wide calls: names are UTF-8 to the program, UTF-16 to
// Windows, so a folder or a name in any script works.
#include "platform/files.h"
#include "platform/win32/win32_shared.h"

#include <shellapi.h>

#include <cerrno>

// Creates, writes, renames and removes files, passing names through win32Wide first; an empty
// result is refused before any file call. A PlatformFile pointer is the Win32 handle itself under
// another type, with no object behind it, so it must never be dereferenced and is only turned back
// here. Creating, writing, closing and renaming leave the reason for a failure in errno as well as
// in the result.
static HANDLE handleOf(PlatformFile* file)
{
    return reinterpret_cast<HANDLE>(file);
}

bool platformIsNameTaken(const char* name)
{
    const std::wstring wide = win32Wide(name);
    // A link's own attributes: a dangling one counts too.
    return !wide.empty() && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

PlatformFile* platformCreateNewFile(const char* name, bool* isTaken)
{
    *isTaken = false;
    const std::wstring wide = win32Wide(name);
    if (wide.empty()) {
        // No Windows call has failed yet, so there is no last error to translate.
        errno = EINVAL;
        return nullptr;
    }
    // CREATE_NEW fails on any existing name, a link included, which it
    // never follows.
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Read at once, before another call can replace it. The caller can thus tell a taken name,
        // where another may be tried, from other failures.
        const DWORD error = GetLastError();
        *isTaken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        win32SetErrnoFromLastError();
        return nullptr;
    }
    return reinterpret_cast<PlatformFile*>(file);
}

bool platformWriteFile(PlatformFile* file, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        // WriteFile counts in a DWORD, which a 64-bit size may exceed. Pieces are at most 1 GiB:
        // 2.5 GiB goes out as 1, 1 and 0.5 when each is written whole.
        const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(handleOf(file), data, chunk, &written, nullptr)) {
            win32SetErrnoFromLastError();
            return false;
        }
        // Success without progress would repeat this loop forever.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        // Advances by what was really written, so a short write continues from where it stopped.
        data += written;
        size -= written;
    }
    return true;
}

bool platformCloseFile(PlatformFile* file)
{
    if (CloseHandle(handleOf(file)))
        return true;
    win32SetErrnoFromLastError();
    return false;
}

RenameResult platformRenameNoReplace(const char* from, const char* to)
{
    const std::wstring wideFrom = win32Wide(from), wideTo = win32Wide(to);
    if (wideFrom.empty() || wideTo.empty()) {
        errno = EINVAL;
        return RenameResult::Failed;
    }
    // Without MOVEFILE_REPLACE_EXISTING an existing name stops the move.
    if (MoveFileExW(wideFrom.c_str(), wideTo.c_str(), 0))
        return RenameResult::Renamed;
    const DWORD error = GetLastError();
    win32SetErrnoFromLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? RenameResult::NameTaken
                                                                       : RenameResult::Failed;
}

void platformRemoveFile(const char* name)
{
    // Put back at the end, so removing a leftover file does not hide the error that led to it.
    const int error = errno;
    const std::wstring wide = win32Wide(name);
    if (!wide.empty())
        DeleteFileW(wide.c_str());
    errno = error;
}

std::FILE* platformOpenFile(const char* name, const char* mode)
{
    const std::wstring wideName = win32Wide(name), wideMode = win32Wide(mode);
    if (wideName.empty() || wideMode.empty()) {
        errno = EINVAL;
        return nullptr;
    }
    return _wfopen(wideName.c_str(), wideMode.c_str());
}

std::vector<std::string> platformArguments(int /*argc*/, char** /*argv*/)
{
    std::vector<std::string> arguments;
    int count = 0;
    // Taken from Windows as UTF-16 rather than from argv, whose narrow strings cannot hold every
    // character.
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return arguments;
    // The program's own name is skipped: "Tamberlo.scr /s" gives the single argument "/s".
    for (int i = 1; i < count; ++i)
        arguments.push_back(win32Utf8(wide[i]));
    // The array and its strings are one block, freed once the strings have been converted into
    // copies.
    LocalFree(wide);
    return arguments;
}
