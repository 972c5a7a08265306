// Writes the fuzzer's seeds of the JPEG kinds the embedded pictures are
// not (arithmetic coding, CMYK and YCCK, 12 bits, progressive colour, many
// scans, odd sizes), in the fuzzer's input layout: for the single loader,
// and a few with a mask for the masked one.
#include <algorithm>
#include <cstdio>
#include <string>

#include "jpeg_kinds.h"
#include "picture_fixtures.h"

static bool writeSeed(const std::string& path, const JpegBytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

static JpegBytes masked(const JpegBytes& picture, const JpegBytes& mask)
{
    JpegBytes out = {1};
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(picture.size() >> shift));
    out.insert(out.end(), picture.begin(), picture.end());
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_kind_seeds DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    for (const auto& [name, bytes] : jpegKindSamples()) {
        JpegBytes single = {0};
        single.insert(single.end(), bytes.begin(), bytes.end());
        ok = writeSeed(dir + "/single_" + name, single) && ok;
    }
    const JpegBytes mask = baselineJpeg(16, 16, 1);
    ok = writeSeed(dir + "/masked_cmyk", masked(cmykJpeg(16, 16, false), mask)) && ok;
    ok = writeSeed(dir + "/masked_arithmetic", masked(arithmeticRgbJpeg(16, 16), mask)) && ok;
    ok = writeSeed(dir + "/masked_progressive_many_scans", masked(manyScanJpeg(150, 3), mask)) && ok;
    ok = writeSeed(dir + "/masked_progressive_mask", masked(baselineJpeg(16, 16, 3), manyScanJpeg(20))) && ok;

    // The user's pictures (first byte 2): JPEGs with EXIF orientations in
    // both byte orders, PNGs of every colour type, and each cut short.
    const TestPicture small = onePicture(260, 300, {200, 90, 40});
    const JpegBytes jpeg = jpegOf(small, 70);
    const std::pair<const char*, Bytes> pictures[] = {
        {"jpeg", jpeg},
        {"jpeg_exif6_intel", withExifOrientation(jpeg, 6, true)},
        {"jpeg_exif3_motorola", withExifOrientation(jpeg, 3, false)},
        {"jpeg_gray", jpegOf(small, 70, true)},
        {"png_rgb", pngOf(small)},
        {"png_interlaced", pngOf(small, true)},
        {"png_alpha", pngWithAlpha(small, 100)},
        {"png_palette", palettePngOf(260, 300, {1, 2, 3})},
        {"png_gray16", gray16PngOf(260, 300, 1000)},
        {"png_claiming_huge", pngClaiming(pngOf(small), 100000, 100000)},
    };
    for (const auto& [name, bytes] : pictures) {
        for (const std::size_t cut : {bytes.size(), bytes.size() / 2, std::size_t{40}}) {
            JpegBytes seed = {2};
            seed.insert(seed.end(), bytes.begin(), bytes.begin() + static_cast<long>(std::min(cut, bytes.size())));
            ok = writeSeed(dir + "/picture_" + name + "_" + std::to_string(cut), seed) && ok;
        }
    }
    // EXIF segments alone (first byte 3): the payload after the APP1 marker.
    for (const bool isIntel : {true, false}) {
        const Bytes withExif = withExifOrientation(jpeg, 8, isIntel);
        const std::size_t length = withExif[4] << 8 | withExif[5];
        JpegBytes seed = {3};
        seed.insert(seed.end(), withExif.begin() + 6, withExif.begin() + 4 + static_cast<long>(length));
        ok = writeSeed(dir + std::string("/exif_") + (isIntel ? "intel" : "motorola"), seed) && ok;
    }
    if (!ok)
        std::fprintf(stderr, "write_kind_seeds: cannot write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
