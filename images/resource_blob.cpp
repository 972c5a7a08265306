/*
 * Looks an image's bytes up by name and wraps their pointer and size, uncopied, in a small heap
 * record.
 */
#include "images/resource_blob.h"

#include <new>

ResourceBlob* fetchResourceBlob(const char* name, ResourceLookup lookup)
{
    const unsigned char* data = nullptr;
    std::uint32_t size = 0;
    if (!lookup(name, &data, &size) || data == nullptr || size == 0)
        return nullptr;
    return new (std::nothrow) ResourceBlob{data, size};
}
