/*
 * Refuses a picture whose scan count passes the limit, from a progress callback hung on the
 * decompressor.
 */
#include "images/jpeg_scan_limit.h"

#include "images/jpeg_error.h"

// Called by the library between pieces of work, scans included.
static void watchScans(j_common_ptr cinfo)
{
    const auto* decompressor = reinterpret_cast<j_decompress_ptr>(cinfo);
    // The count includes the scan now being read, so the hundredth still passes and the 101st is
    // refused.
    if (decompressor->input_scan_number > kMaxJpegScans) {
        char reason[96];
        std::snprintf(reason, sizeof reason, "more than %d scans", kMaxJpegScans);
        refuseJpeg(cinfo, reason);
    }
}

void limitJpegScans(jpeg_decompress_struct& cinfo, JpegScanLimit& limit)
{
    limit.pub = {};
    limit.pub.progress_monitor = watchScans;
    cinfo.progress = &limit.pub;
}
