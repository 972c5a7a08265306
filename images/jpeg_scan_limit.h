#pragma once

// A progressive picture may hold any number of scans, each of which the
// decoder works through whole before the first row comes out: ten thousand
// took seconds. Pictures of more scans than any encoder's script makes are
// refused.
#include <cstdio>

#include <jpeglib.h>

constexpr int kMaxJpegScans = 100;

// Lives as long as the decompressor it watches.
struct JpegScanLimit {
    jpeg_progress_mgr pub;
};

void limitJpegScans(jpeg_decompress_struct& cinfo, JpegScanLimit& limit);
