#pragma once

// The decoder reads an image straight from its bytes in memory.
#include <cstdio>

#include <jpeglib.h>

struct ResourceBlob;

// The library's source manager, filled in by us. It lives in the
// decompressor's permanent pool, made on the first installation and
// re-pointed by every later one.
struct MemorySource : jpeg_source_mgr {};

void installMemorySource(j_decompress_ptr cinfo, const ResourceBlob* blob);
