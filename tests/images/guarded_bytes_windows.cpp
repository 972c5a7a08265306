// The guarded copies on Windows: VirtualAlloc with a PAGE_NOACCESS page
// after the data.
#include "image_bytes.h"

#include <algorithm>

#include <windows.h>

GuardedBytes::GuardedBytes(const std::vector<unsigned char>& bytes)
{
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const std::size_t page = system.dwPageSize;
    const std::size_t dataPages = (bytes.size() + page - 1) / page;
    mapSize_ = (dataPages + 1) * page;
    void* map = VirtualAlloc(nullptr, mapSize_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    // The object stays empty, with data_ null and size_ 0.
    if (map == nullptr)
        return;
    map_ = static_cast<unsigned char*>(map);
    unsigned char* wall = map_ + dataPages * page;
    // VirtualProtect fails when it is given no place for the old protection.
    DWORD old = 0;
    VirtualProtect(wall, page, PAGE_NOACCESS, &old);
    unsigned char* start = wall - bytes.size();
    std::copy(bytes.begin(), bytes.end(), start);
    // Empty input has no data pages, and a call for zero bytes would fail.
    if (dataPages > 0)
        VirtualProtect(map_, dataPages * page, PAGE_READONLY, &old);
    data_ = start;
    size_ = static_cast<std::uint32_t>(bytes.size());
}

GuardedBytes::~GuardedBytes()
{
    // MEM_RELEASE wants the base of the allocation and a size of 0, hence map_ and not data_.
    if (map_)
        VirtualFree(map_, 0, MEM_RELEASE);
}
