#pragma once

#include <cstdint>

// Where the loaders find an image's bytes by name: findResource for the
// images compiled into the program. False when there is no such image.
using ResourceLookup = bool (*)(const char* name, const unsigned char** data, std::uint32_t* size);

// The bytes of one image while it is decoded. The bytes are not owned:
// they belong to whoever the lookup found them in and are never freed.
struct ResourceBlob {
    const unsigned char* data;
    std::uint32_t size;
};

// A new blob for the named image, or null when the lookup finds nothing,
// finds no bytes, or the blob cannot be allocated. Freed with delete.
ResourceBlob* fetchResourceBlob(const char* name, ResourceLookup lookup);
