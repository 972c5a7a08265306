// The guarded copies on POSIX: mmap with a page of PROT_NONE after the data.
#include "image_bytes.h"

#include <algorithm>

#include <sys/mman.h>
#include <unistd.h>

GuardedBytes::GuardedBytes(const std::vector<unsigned char>& bytes)
{
    std::size_t page = sysconf(_SC_PAGESIZE);
    // Rounds up to whole pages: with pages of 4096, 5000 bytes take 2. No bytes take 0, which
    // leaves the wall alone.
    std::size_t dataPages = (bytes.size() + page - 1) / page;
    mapSize_ = (dataPages + 1) * page;
    void* map = mmap(nullptr, mapSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // data_ stays null and size_ 0, and the destructor has nothing to unmap.
    if (map == MAP_FAILED)
        return;
    map_ = static_cast<unsigned char*>(map);
    unsigned char* wall = map_ + dataPages * page;
    mprotect(wall, page, PROT_NONE);
    // The slack goes in front, so the last byte touches the wall.
    unsigned char* start = wall - bytes.size();
    std::copy(bytes.begin(), bytes.end(), start);
    // Only after the copy, which needs the pages writable.
    mprotect(map_, dataPages * page, PROT_READ);
    data_ = start;
    size_ = static_cast<std::uint32_t>(bytes.size());
}

GuardedBytes::~GuardedBytes()
{
    if (map_)
        munmap(map_, mapSize_);
}
