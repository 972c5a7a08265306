/*
 * Replaces a file by way of a temporary one beside it. replaceFile fills the temporary file, gives
 * it its mode and owner and syncs it, then compares the target with the caller's earlier stat, and
 * only then puts the new file under the target's name. The failure paths after mkstemp remove the
 * temporary file.
 */
#include "replace_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A file renamed into place shows by its inode, one written in place by its size or time. A mere
// read or change of mode does not count.
bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        // write may take only a part, so the loop goes on from `done`; a signal means another try.
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

Replaced replaceFile(const std::string& path, const std::string& text, const struct stat* before, std::string& error)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string temporary = folder + ".xscreensaver-tamberlo-XXXXXX";
    // In the target's folder, as link and rename do not cross file systems. mkstemp makes it
    // readable by its owner alone until fchmod.
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = "cannot make a file in " + folder + ": " + std::strerror(errno);
        return Replaced::failed;
    }
    mode_t mode = 0;
    if (before != nullptr) {
        mode = before->st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. With 022 a new file
        // gets 0666 & ~022 = 0644.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    bool written = writeAll(fd, text) && fchmod(fd, mode) == 0;
    // An owner other than the caller's stays only for one who may give it.
    if (written && before != nullptr && fchown(fd, before->st_uid, before->st_gid) != 0)
        written = false;
    // The data must be on disk before the name points to it, or a crash could leave an empty file
    // there.
    written = written && fsync(fd) == 0;
    // Kept now, as close and unlink may change errno.
    const int failure = errno;
    close(fd);
    if (!written) {
        unlink(temporary.c_str());
        error = "cannot write " + temporary + ": " + std::strerror(failure);
        return Replaced::failed;
    }

    struct stat now {};
    const bool exists = stat(path.c_str(), &now) == 0;
    // Appeared, vanished or altered since `before` was taken.
    if (exists != (before != nullptr) || (exists && !sameFile(now, *before))) {
        unlink(temporary.c_str());
        return Replaced::changedMeanwhile;
    }
    // A new file is linked, not renamed, so that one made meanwhile stays;
    // where the file system has no links, renamed after all.
    bool placed = false;
    if (before == nullptr) {
        placed = link(temporary.c_str(), path.c_str()) == 0;
        if (!placed && errno != EEXIST && access(path.c_str(), F_OK) != 0)
            placed = rename(temporary.c_str(), path.c_str()) == 0;
    } else {
        placed = rename(temporary.c_str(), path.c_str()) == 0;
    }
    if (!placed) {
        const int cause = errno;
        unlink(temporary.c_str());
        if (cause == EEXIST)
            return Replaced::changedMeanwhile;
        error = "cannot put the new " + path + " in place: " + std::strerror(cause);
        return Replaced::failed;
    }
    // link leaves the file with two names, and this removes the temporary one. After the fallback
    // rename it is gone already and the call does nothing.
    if (before == nullptr)
        unlink(temporary.c_str());
    return Replaced::done;
}
