#pragma once

// Bytes for the decoder tests: the embedded images, an independent decode
// of them, and a way to hand the loaders bytes that end at a wall.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

std::vector<unsigned char> embeddedBytes(const char* name);

// Decodes with libjpeg-turbo's TurboJPEG interface, a different road
// through the library than ours. Empty on failure; a warning is fine.
struct Decoded {
    int width = 0, height = 0, components = 0;
    std::vector<unsigned char> pixels;
};
Decoded turboDecode(const std::vector<unsigned char>& bytes, int components);

// A copy of some bytes that ends exactly where an unreadable page begins,
// so that reading one byte too far crashes the test.
class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<unsigned char>& bytes);
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    const unsigned char* data() const { return data_; }
    std::uint32_t size() const { return size_; }

private:
    unsigned char* map_ = nullptr;
    std::size_t mapSize_ = 0;
    const unsigned char* data_ = nullptr;
    std::uint32_t size_ = 0;
};

// A lookup for the loaders that serves guarded copies by name.
void serveImages(const std::vector<std::pair<std::string, std::vector<unsigned char>>>& images);
bool servedImage(const char* name, const unsigned char** data, std::uint32_t* size);
