/*
 * Supplies test image bytes, decodes them for comparison and serves them from memory that faults
 * on an overread. serveImages fills the shared table gServed and servedImage only looks names up
 * in it, so the first must run before the second. Pointers handed out stay good until the next
 * serveImages call, which unmaps the earlier copies.
 */
#include "image_bytes.h"

#include <map>
#include <memory>

#include <sys/mman.h>
#include <turbojpeg.h>
#include <unistd.h>

#include "resources/resources.h"

std::vector<unsigned char> embeddedBytes(const char* name)
{
    const unsigned char* data = nullptr;
    std::uint32_t size = 0;
    if (!findResource(name, &data, &size))
        return {};
    return {data, data + size};
}

Decoded turboDecode(const std::vector<unsigned char>& bytes, int components)
{
    Decoded out;
    tjhandle tj = tjInitDecompress();
    int subsampling = 0, colourspace = 0;
    auto* src = const_cast<unsigned char*>(bytes.data());
    if (tjDecompressHeader3(tj, src, bytes.size(), &out.width, &out.height, &subsampling, &colourspace) == 0) {
        out.components = components;
        out.pixels.resize(std::size_t(out.width) * out.height * components);
        int format = components == 1 ? TJPF_GRAY : TJPF_RGB;
        // A warning, as for data cut short, also returns non-zero, but its pixels are kept; only a
        // real error empties the result.
        if (tjDecompress2(tj, src, bytes.size(), out.pixels.data(), out.width, 0, out.height, format, 0) != 0 &&
            tjGetErrorCode(tj) != TJERR_WARNING)
            out = {};
    }
    tjDestroy(tj);
    return out;
}

GuardedBytes::GuardedBytes(const std::vector<unsigned char>& bytes)
{
    std::size_t page = sysconf(_SC_PAGESIZE);
    // With 4096-byte pages, 5000 bytes take 2 data pages plus the wall, and the copy starts at
    // 8192 - 5000 = 3192. Empty input takes no data page: data_ then points at the wall with size
    // 0, so even one read crashes.
    std::size_t dataPages = (bytes.size() + page - 1) / page;
    mapSize_ = (dataPages + 1) * page;
    void* map = mmap(nullptr, mapSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED)
        return;
    map_ = static_cast<unsigned char*>(map);
    unsigned char* wall = map_ + dataPages * page;
    mprotect(wall, page, PROT_NONE);
    unsigned char* start = wall - bytes.size();
    std::copy(bytes.begin(), bytes.end(), start);
    mprotect(map_, dataPages * page, PROT_READ);
    data_ = start;
    size_ = static_cast<std::uint32_t>(bytes.size());
}

GuardedBytes::~GuardedBytes()
{
    if (map_)
        munmap(map_, mapSize_);
}

namespace {

std::map<std::string, std::unique_ptr<GuardedBytes>> gServed;

}  // namespace

void serveImages(const std::vector<std::pair<std::string, std::vector<unsigned char>>>& images)
{
    gServed.clear();
    for (const auto& [name, bytes] : images)
        gServed[name] = std::make_unique<GuardedBytes>(bytes);
}

bool servedImage(const char* name, const unsigned char** data, std::uint32_t* size)
{
    auto it = gServed.find(name);
    if (it == gServed.end())
        return false;
    *data = it->second->data();
    *size = it->second->size();
    return true;
}
