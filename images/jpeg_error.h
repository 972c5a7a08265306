#pragma once

// Library errors return to the loader that called the library instead of
// ending the process.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

// The standard manager followed by the loader's recovery point, so that
// the exit can find the point from the pointer the library hands it.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf recovery;
};

// Prints the library's message and jumps to the recovery point.
[[noreturn]] void jpegErrorExit(j_common_ptr cinfo);

// The standard manager with our exit, ready for a decompressor's err.
jpeg_error_mgr* useJpegErrorManager(JpegErrorManager& manager);

// Refuses the picture being decoded: says why on one line and jumps to the
// recovery point, as a library error does.
[[noreturn]] void refuseJpeg(j_common_ptr cinfo, const char* reason);
