/*
 * Carries out the file operations directly on POSIX descriptors. The handle a caller holds is the
 * descriptor number in pointer form, so it must never be dereferenced and means nothing once
 * closed. Failures are told through errno, which the caller reads before making other calls.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

// The descriptor itself stands for the file, offset by one so that
// descriptor 0 is not null.
static PlatformFile* fromDescriptor(int fd)
{
    return reinterpret_cast<PlatformFile*>(static_cast<std::intptr_t>(fd) + 1);
}

static int descriptor(PlatformFile* file)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(file) - 1);
}

bool platformIsNameTaken(const char* name)
{
    // lstat looks at the link itself, where stat would follow a dangling one and find nothing.
    struct stat st;
    return lstat(name, &st) == 0;
}

PlatformFile* platformCreateNewFile(const char* name, bool* isTaken)
{
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    *isTaken = fd < 0 && errno == EEXIST;
    return fd < 0 ? nullptr : fromDescriptor(fd);
}

bool platformWriteFile(PlatformFile* file, const unsigned char* data, std::size_t size)
{
    const int fd = descriptor(file);
    // write may take fewer bytes than asked: if 4 of 10 go out, the next turn offers data + 4 and
    // 6 bytes.
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing sets no errno, so the caller would read a stale reason.
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool platformCloseFile(PlatformFile* file)
{
    return close(descriptor(file)) == 0;
}

RenameResult platformRenameNoReplace(const char* from, const char* to)
{
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return RenameResult::Renamed;
    // A filesystem without the no-replace rename still refuses to link over a name.
    if ((errno == EINVAL || errno == ENOSYS) && link(from, to) == 0) {
        // Both names now stand for one file; dropping the old one completes the rename.
        unlink(from);
        return RenameResult::Renamed;
    }
    return errno == EEXIST ? RenameResult::NameTaken : RenameResult::Failed;
}

void platformRemoveFile(const char* name)
{
    // Removal often follows a failure whose errno is still to be reported.
    const int error = errno;
    unlink(name);
    errno = error;
}

std::FILE* platformOpenFile(const char* name, const char* mode)
{
    return std::fopen(name, mode);
}

std::vector<std::string> platformArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}
