/*
 * Loads a picture file whole into memory and passes it to the decoder its leading bytes call for.
 * readPictureFile deals with the file system and its failures, then decodePictureBytes chooses the
 * decoder, which does the rest with the same wantedSide and stop.
 */
#include "images/picture_file.h"

#include "images/jpeg_picture.h"
#include "images/picture_limits.h"
#include "images/png_picture.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

bool decodePictureBytes(const std::uint8_t* data, std::size_t size, int wantedSide, Picture& out, std::string& why,
                        const std::atomic<bool>* stop)
{
    static const std::uint8_t kJpeg[3] = {0xFF, 0xD8, 0xFF};
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size == 0) {
        why = "an empty file";
        return false;
    }
    // The length is tested first, so a file shorter than a signature is refused without reading
    // past its end.
    if (size >= sizeof kJpeg && std::memcmp(data, kJpeg, sizeof kJpeg) == 0)
        return decodeJpegPicture(data, size, wantedSide, out, why, stop);
    if (size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0)
        return decodePngPicture(data, size, wantedSide, out, why, stop);
    why = "not a JPEG or PNG picture";
    return false;
}

bool readPictureFile(const std::filesystem::path& path, int wantedSide, Picture& out, std::string& why,
                     const std::atomic<bool>* stop)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        why = "cannot be read: " + error.message();
        return false;
    }
    // Refused by its reported size, before a buffer that large is allocated.
    if (size > kMaxPictureFileBytes) {
        why = "a file of " + std::to_string(size / (1024 * 1024)) + " MB, larger than any picture we read";
        return false;
    }
    // Cleared so that an older failure's code is not reported; a stream need not set errno, hence
    // the fallback text.
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        why = std::string("cannot be read: ") + (errno != 0 ? std::strerror(errno) : "it does not open");
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a file that shrank after its size was taken, or a read that failed midway.
    if (static_cast<std::uintmax_t>(file.gcount()) != size) {
        why = "cannot be read: it ended before its size";
        return false;
    }
    return decodePictureBytes(bytes.data(), bytes.size(), wantedSide, out, why, stop);
}
