#include "snapshot/snapshot_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

static constexpr int kTempNameSize = 96;

bool isNameTaken(const char* name)
{
    struct stat st;
    // Other errors (no search permission, say) are left for the creation to report.
    return lstat(name, &st) == 0;
}

// Exclusive creation: neither an existing file nor a planted link is opened.
// The name is drawn at random, so that leftovers of a crashed run, or the
// temporary files of other runs writing beside us, are passed over however
// many there are.
static int createTemp(char (&temp)[kTempNameSize], const char* name)
{
    static thread_local std::mt19937_64 draw{std::random_device{}()};
    for (;;) {
        std::snprintf(temp, sizeof temp, ".%s.%016llx.tmp", name, static_cast<unsigned long long>(draw()));
        const int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
}

static bool writeAll(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

static SaveResult moveIntoPlace(const char* temp, const char* name)
{
    if (renameat2(AT_FDCWD, temp, AT_FDCWD, name, RENAME_NOREPLACE) == 0)
        return SaveResult::Saved;
    // A filesystem without the no-replace rename still refuses to link over a name.
    if ((errno == EINVAL || errno == ENOSYS) && link(temp, name) == 0) {
        unlink(temp);
        return SaveResult::Saved;
    }
    return errno == EEXIST ? SaveResult::NameTaken : SaveResult::Failed;
}

SaveResult saveNewFile(const char* name, const unsigned char* data, std::size_t size)
{
    char temp[kTempNameSize];
    const int fd = createTemp(temp, name);
    if (fd < 0)
        return SaveResult::Failed;
    bool isComplete = writeAll(fd, data, size);
    int error = errno;
    // Errors of delayed writes (a full disk on a network share) show at close.
    if (close(fd) != 0 && isComplete) {
        isComplete = false;
        error = errno;
    }
    SaveResult result = SaveResult::Failed;
    if (isComplete) {
        result = moveIntoPlace(temp, name);
        error = errno;
    }
    if (result != SaveResult::Saved) {
        unlink(temp);
        errno = error;
    }
    return result;
}
