/*
 * Decodes a JPEG held in memory into an upright RGB picture, scaled down while the library
 * decodes. Library errors, selected warnings and our own refusals take one path: the reason is
 * written into PictureError, then a long jump returns to decodeJpegPicture, which frees the
 * decompressor, empties the picture and hands the reason out. The header is checked before
 * decompression starts, and the orientation is applied once the rows are in.
 */
#include "images/jpeg_picture.h"

#include "images/exif_orientation.h"
#include "images/jpeg_scan_limit.h"
#include "images/memory_source.h"
#include "images/picture_limits.h"
#include "images/picture_orientation.h"
#include "images/resource_blob.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

// Everything the long jump must find lives in the record by address; no
// local between setjmp and the library calls has a destructor.

namespace {

// pub has to stay the first member: the library hands back a pointer to it, which the callbacks
// cast to the whole record.
struct PictureError {
    jpeg_error_mgr pub;
    std::jmp_buf recovery;
    // A plain array, so the text outlives the jump without a destructor; the 64 extra bytes leave
    // room for the words before the library's message.
    char why[JMSG_LENGTH_MAX + 64];
};

// Callers fill in why first, as the recovery branch copies it out.
[[noreturn]] void fail(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<PictureError*>(cinfo->err)->recovery, 1);
}

[[noreturn]] void failWithLibraryMessage(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<PictureError*>(cinfo->err);
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    std::snprintf(err->why, sizeof err->why, "damaged JPEG: %s", message);
    fail(cinfo);
}

// Warnings about missing data mean a picture with a grey end: refused.
// Others (stray bytes between segments, say) are repaired and left unsaid.
void emitMessage(j_common_ptr cinfo, int level)
{
    // The library passes -1 for a warning and 0 or more for trace messages.
    if (level >= 0)
        return;
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) {
        auto* err = reinterpret_cast<PictureError*>(cinfo->err);
        std::snprintf(err->why, sizeof err->why, "cut short or damaged JPEG: its image data ends early");
        fail(cinfo);
    }
}

// The library calls this as it works, so a file with too many scans is stopped while they are
// being read, before the first row is asked for.
void watchScans(j_common_ptr cinfo)
{
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans) {
        auto* err = reinterpret_cast<PictureError*>(cinfo->err);
        std::snprintf(err->why, sizeof err->why, "a JPEG of more than %d scans", kMaxJpegScans);
        fail(cinfo);
    }
}

int orientationOf(const jpeg_decompress_struct& cinfo)
{
    // A file can hold several APP1 segments. One that is no EXIF reads as upright, so the search
    // goes on to the next.
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next)
        if (m->marker == JPEG_APP0 + 1) {
            const int orientation = exifOrientation(m->data, m->data_length);
            if (orientation != kUprightOrientation)
                return orientation;
        }
    return kUprightOrientation;
}

}  // namespace

int jpegScaleEighths(int shorterSide, int wantedSide)
{
    // Rounds up as the library does for scaled sizes. For a shorter side of 3000 and 1000 wanted,
    // 2 eighths give 750, too few, and 3 give 1125, so 3 is returned.
    for (int eighths = 1; eighths < 8; ++eighths)
        if ((static_cast<long long>(shorterSide) * eighths + 7) / 8 >= wantedSide)
            return eighths;
    return 8;
}

bool decodeJpegPicture(const std::uint8_t* data, std::size_t size, int wantedSide, Picture& out, std::string& why,
                       const std::atomic<bool>* stop)
{
    jpeg_decompress_struct cinfo{};
    PictureError err{};
    jpeg_progress_mgr progress{};
    const ResourceBlob blob{data, static_cast<std::uint32_t>(size)};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = failWithLibraryMessage;
    err.pub.emit_message = emitMessage;
    // Set before the decompressor is created, since creation can fail too. cinfo starts zeroed, so
    // destroying it is valid even then.
    if (setjmp(err.recovery)) {
        jpeg_destroy_decompress(&cinfo);
        out = Picture{};
        why = err.why;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = watchScans;
    cinfo.progress = &progress;
    // The memory manager exists once the decompressor is created, so the limit cannot be set
    // earlier.
    cinfo.mem->max_memory_to_use = kMaxJpegWorkBytes;
    installMemorySource(&cinfo, &blob);
    // Markers are kept as the header is read, so this request must come before jpeg_read_header.
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);

    const unsigned width = cinfo.image_width, height = cinfo.image_height;
    // Tested before jpeg_start_decompress and the row buffer below claim memory in proportion to
    // the size.
    if (std::size_t{width} * height > kMaxPicturePixels) {
        std::snprintf(err.why, sizeof err.why, "a JPEG of %u x %u pixels is larger than we read (%zu megapixels)",
                      width, height, kMaxPicturePixels / 1000000);
        fail(reinterpret_cast<j_common_ptr>(&cinfo));
    }
    const unsigned shorter = width < height ? width : height;
    if (shorter < static_cast<unsigned>(kMinPictureSide)) {
        std::snprintf(err.why, sizeof err.why, "a JPEG of %u x %u pixels is too small: %d a side at least", width,
                      height, kMinPictureSide);
        fail(reinterpret_cast<j_common_ptr>(&cinfo));
    }
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        std::snprintf(err.why, sizeof err.why, "a CMYK JPEG (printers' colours), which we do not show");
        fail(reinterpret_cast<j_common_ptr>(&cinfo));
    }
    if (cinfo.num_components != 1 && cinfo.num_components != 3) {
        std::snprintf(err.why, sizeof err.why, "a JPEG of %d colour components, which we do not show",
                      cinfo.num_components);
        fail(reinterpret_cast<j_common_ptr>(&cinfo));
    }
    // The library can turn gray into RGB itself, so the rows below have three bytes a pixel for
    // either kind.
    cinfo.out_color_space = JCS_RGB;
    cinfo.scale_num = static_cast<unsigned>(jpegScaleEighths(static_cast<int>(shorter), wantedSide));
    cinfo.scale_denom = 8;
    jpeg_start_decompress(&cinfo);

    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    const std::size_t rowLength = std::size_t{cinfo.output_width} * 3;
    out.rgb.assign(rowLength * cinfo.output_height, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Relaxed order is enough: the flag announces no other data, and a late view of it costs a
        // few more rows.
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
            std::snprintf(err.why, sizeof err.why, "stopped");
            fail(reinterpret_cast<j_common_ptr>(&cinfo));
        }
        JSAMPROW row = out.rgb.data() + cinfo.output_scanline * rowLength;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    // The saved markers are released by jpeg_finish_decompress, so the orientation is read before
    // it.
    const int orientation = orientationOf(cinfo);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    orientPicture(out, orientation);
    return true;
}
