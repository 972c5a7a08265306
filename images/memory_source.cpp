#include "images/memory_source.h"

#include <jerror.h>

#include "images/resource_blob.h"

namespace {

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

// The whole image is in the buffer from the start, so the library asks
// for more only when the data is cut short. It then gets an end-of-image
// marker of ours, with a warning, and never a byte beyond the blob.
boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
    WARNMS(cinfo, JWRN_JPEG_EOF);
    cinfo->src->next_input_byte = kEndOfImage;
    cinfo->src->bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
}

// A marker may claim to be longer than what is left; skipping stops at
// the end of the data, where the next read finds the end marker above.
void skipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    std::size_t skip = static_cast<unsigned long>(count);
    if (skip > src->bytes_in_buffer)
        skip = src->bytes_in_buffer;
    src->next_input_byte += skip;
    src->bytes_in_buffer -= skip;
}

}  // namespace

void installMemorySource(j_decompress_ptr cinfo, const ResourceBlob* blob)
{
    if (cinfo->src == nullptr || cinfo->src->init_source != initSource) {
        void* mem = (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT,
                                                sizeof(MemorySource));
        cinfo->src = static_cast<MemorySource*>(mem);
    }
    jpeg_source_mgr* src = cinfo->src;
    src->next_input_byte = blob->data;
    src->bytes_in_buffer = blob->size;
    src->init_source = initSource;
    src->fill_input_buffer = fillInputBuffer;
    src->skip_input_data = skipInputData;
    src->resync_to_restart = jpeg_resync_to_restart;
    src->term_source = termSource;
}
