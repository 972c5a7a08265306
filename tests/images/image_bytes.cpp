/*
 * Supplies picture bytes, reference pixels and a named lookup to the image tests. serveImages
 * fills a table shared by the whole program, and servedImage answers from it, so the images must
 * be served before a load asks for them. The pointers handed out lead into the guarded copies and
 * are not owned by the caller.
 */
#include "image_bytes.h"

#include <map>
#include <memory>

#include <turbojpeg.h>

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
        // Cut data makes this return nonzero with a mere warning, and then the pixels are kept.
        // The pitch of 0 means packed rows.
        if (tjDecompress2(tj, src, bytes.size(), out.pixels.data(), out.width, 0, out.height, format, 0) != 0 &&
            tjGetErrorCode(tj) != TJERR_WARNING)
            out = {};
    }
    tjDestroy(tj);
    return out;
}

namespace {

std::map<std::string, std::unique_ptr<GuardedBytes>> gServed;

}  // namespace

void serveImages(const std::vector<std::pair<std::string, std::vector<unsigned char>>>& images)
{
    // Frees the earlier copies, so pointers servedImage gave out before are no longer valid.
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
