// Writes the fuzzer's seeds of the JPEG kinds the embedded pictures are
// not (arithmetic coding, CMYK and YCCK, 12 bits, progressive colour, many
// scans, odd sizes), in the fuzzer's input layout: for the single loader,
// and a few with a mask for the masked one.
#include <cstdio>
#include <string>

#include "jpeg_kinds.h"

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
    if (!ok)
        std::fprintf(stderr, "write_kind_seeds: cannot write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
