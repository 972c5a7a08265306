/*
 * Encodes one gray or RGB picture held in memory as a JPEG through libjpeg. writeJpeg checks the
 * buffer against the settings, opens the file and passes the compressor to configure, which has to
 * run after the compressor is created and before compression starts. The optional note and then
 * the rows follow, in file order.
 */
#include "tools/make_images/jpeg_writer.h"

#include <cstdio>

#include <jpeglib.h>

namespace {

// DC first, then the AC bands coarse and refined: a progressive file of
// exactly three scans for a one-component image.
const jpeg_scan_info kThreeScans[3] = {
    {1, {0}, 0, 0, 0, 0},
    {1, {0}, 1, 63, 0, 1},
    {1, {0}, 1, 63, 1, 0},
};

void configure(jpeg_compress_struct& cinfo, const JpegSettings& s)
{
    cinfo.image_width = s.width;
    cinfo.image_height = s.height;
    cinfo.input_components = s.components;
    cinfo.in_color_space = s.components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    // The defaults depend on the input colour space and overwrite the coding settings, so the
    // fields above must be set before this call and the rest after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, s.components == 3 ? JCS_YCbCr : JCS_GRAYSCALE);
    jpeg_set_quality(&cinfo, s.quality, TRUE);

    cinfo.dct_method = JDCT_ISLOW;
    cinfo.optimize_coding = TRUE;
    cinfo.smoothing_factor = 0;
    cinfo.write_JFIF_header = TRUE;
    cinfo.JFIF_major_version = 1;
    cinfo.JFIF_minor_version = 1;
    cinfo.density_unit = 1;
    cinfo.X_density = 72;
    cinfo.Y_density = 72;
    cinfo.write_Adobe_marker = FALSE;
    cinfo.restart_interval = s.restartInterval;
    cinfo.restart_in_rows = 0;

    // Sampling is set after jpeg_set_colorspace, which fills in factors of its own. With 2x2 luma
    // a 1024 x 1024 picture keeps 512 x 512 samples of each chroma component.
    int luma = s.components == 3 && s.lumaSampled2x2 ? 2 : 1;
    cinfo.comp_info[0].h_samp_factor = luma;
    cinfo.comp_info[0].v_samp_factor = luma;
    for (int i = 1; i < s.components; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    if (s.progressive) {
        cinfo.scan_info = kThreeScans;
        cinfo.num_scans = 3;
    }
}

}  // namespace

bool writeJpeg(const std::string& path, const JpegSettings& settings, const std::vector<unsigned char>& pixels)
{
    std::size_t rowBytes = static_cast<std::size_t>(settings.width) * settings.components;
    // Checking before fopen leaves an existing file untouched on bad input. Progressive colour is
    // refused because the scan table names only component 0.
    if (pixels.size() != rowBytes * settings.height || (settings.progressive && settings.components != 1))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;

    // The default error handler ends the program on an encoder error,
    // which is all a build tool needs.
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    configure(cinfo, settings);
    jpeg_start_compress(&cinfo, TRUE);
    // libjpeg takes extra markers only between the start of compression and the first row.
    if (settings.extraMarker > 0) {
        const auto* text = reinterpret_cast<const JOCTET*>(settings.note.data());
        jpeg_write_marker(&cinfo, JPEG_APP0 + settings.extraMarker, text, settings.note.size());
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&pixels[cinfo.next_scanline * rowBytes]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}
