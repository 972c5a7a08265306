/*
 * Makes the places by one of two routes, chosen by effective user. Only failing to make plain is
 * an error; when protection or a full disk cannot be had, the result keeps its defaults and the
 * call still returns true, so tests must look at protectedError and isFull.
 */
#include "support/snapshot_places.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

// Writes until the disk has no room left.
bool fill(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0)
        return false;
    const std::vector<char> block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    const bool isFull = errno == ENOSPC;
    close(fd);
    return isFull;
}

}  // namespace

bool makeSnapshotPlaces(const std::string& dir, SnapshotPlaces* places)
{
    places->plain = dir + "/plain";
    places->locked = dir + "/locked";
    places->small = dir + "/small";
    if (mkdir(places->plain.c_str(), 0755) != 0)
        return false;
    if (geteuid() != 0) {
        // Saving is promised to fail only once access confirms that the directory really refuses
        // writes.
        if (mkdir(places->locked.c_str(), 0555) == 0 && access(places->locked.c_str(), W_OK) != 0)
            places->protectedError = EACCES;
        return true;
    }
    // Marking the whole tree private keeps the mounts below from spreading to the namespace this
    // process left.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return true;
    for (const auto& [path, flags] :
         {std::pair<std::string, unsigned long>{places->locked, MS_RDONLY}, {places->small, 0ul}}) {
        mkdir(path.c_str(), 0755);
        if (mount("tmpfs", path.c_str(), "tmpfs", flags, "size=64k") == 0)
            places->mounts.push_back(path);
    }
    // One mount without the other counts as neither.
    if (places->mounts.size() == 2) {
        places->protectedError = EROFS;
        places->isFull = fill(places->small + "/filler");
    }
    return true;
}

void removeSnapshotMounts(const SnapshotPlaces& places)
{
    for (const std::string& path : places.mounts)
        umount2(path.c_str(), MNT_DETACH);
}
