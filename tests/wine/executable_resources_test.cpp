// tamberlo.exe's resources, read straight from the file with a reader of
// the test's own (the PE format's resource directory): the icon in the
// sizes Windows shows, the largest the very icon the Linux build installs,
// the version, and the manifest that makes it per-monitor DPI aware.
#include "../snapshot/png_file.h"
#include "wine_test.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Standard resource type numbers, which are the ids at the top level of the resource directory.
constexpr unsigned kIcon = 3, kGroupIcon = 14, kVersion = 16, kManifest = 24;

// The numeric type and id the directory files it under, with its raw bytes copied out of the file.
struct Resource {
    unsigned type = 0, id = 0;
    std::string data;
};

// Reads a little-endian number of up to four bytes, highest byte first: 34 12 gives 0x12, then
// 0x1234. An offset past the end makes at() throw instead of reading stray memory.
unsigned little(const std::string& bytes, size_t at, int size)
{
    unsigned value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// Every resource of the file, by type and numeric id (first language).
std::vector<Resource> readResources(const std::string& file)
{
    std::vector<Resource> found;
    const size_t pe = little(file, 0x3C, 4);
    if (file.compare(pe, 4, std::string("PE\0\0", 4)) != 0)
        return found;
    const unsigned sections = little(file, pe + 6, 2);
    const size_t optional = pe + 24;
    const size_t headerSize = little(file, pe + 20, 2);
    // PE32+: the data directories start 112 bytes in; the third is resources.
    const unsigned resourceRva = little(file, optional + 112 + 2 * 8, 4);
    // Stays 0 when no section holds the resource address, and the list then comes back empty.
    size_t base = 0;
    unsigned baseRva = 0;
    for (unsigned s = 0; s < sections; ++s) {
        const size_t header = optional + headerSize + 40 * s;
        // Addresses in the file are those of the loaded image, so the section around the resources
        // gives the shift to file offsets. With a section at 0x5000 stored at 0x3200, resources at
        // 0x5000 start at 0x3200.
        const unsigned rva = little(file, header + 12, 4), size = little(file, header + 8, 4);
        if (resourceRva >= rva && resourceRva < rva + size) {
            baseRva = rva;
            base = little(file, header + 20, 4) + (resourceRva - rva);
        }
    }
    if (base == 0)
        return found;
    // A directory is a 16-byte header, with the counts of named and numbered entries at 12 and 14,
    // then 8-byte entries of id and offset: entry 2 is read at 32 and 36.
    auto entries = [&](size_t directory) {
        std::vector<std::pair<unsigned, unsigned>> list;
        const unsigned count = little(file, directory + 12, 2) + little(file, directory + 14, 2);
        for (unsigned i = 0; i < count; ++i)
            list.push_back({little(file, directory + 16 + 8 * i, 4), little(file, directory + 20 + 8 * i, 4)});
        return list;
    };
    // Three levels: type, id, language. Offsets count from the start of the resources, and the
    // high bit, masked off here, only marks a subdirectory.
    for (const auto& [type, types] : entries(base))
        for (const auto& [id, ids] : entries(base + (types & 0x7FFFFFFF))) {
            const auto languages = entries(base + (ids & 0x7FFFFFFF));
            if (languages.empty())
                continue;
            // A language entry points to a data record, not a subdirectory, so its offset has no
            // high bit to mask.
            const size_t entry = base + languages.front().second;
            const unsigned dataRva = little(file, entry, 4), size = little(file, entry + 4, 4);
            // The record holds an image address, unlike the offsets above. Taking the resources'
            // place in the section off base gives the section's start in the file; the data must
            // lie in that same section.
            const size_t at = base - (resourceRva - baseRva) + (dataRva - baseRva);
            found.push_back({type, id, file.substr(at, size)});
        }
    return found;
}

// Version strings are stored as UTF-16, so each character gets a zero byte after it. This holds
// for ASCII text only.
std::string wide(const std::string& text)
{
    std::string utf16;
    for (char c : text)
        utf16 += std::string{c, '\0'};
    return utf16;
}

TEST(ExecutableResources, IconVersionAndManifestAreInTheProgram)
{
    const std::string program = windowsBuildFile("tamberlo.exe");
    ASSERT_TRUE(fs::exists(program)) << program << " is missing: scripts/windows.sh builds it";
    std::ifstream in(program, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::vector<Resource> resources = readResources(bytes.str());
    // Points into resources, which must outlive it unchanged. Looking up an absent type gives an
    // empty list, so the size checks fail cleanly.
    std::map<unsigned, std::vector<const Resource*>> byType;
    for (const Resource& r : resources)
        byType[r.type].push_back(&r);

    // One icon group, of the seven sizes, each a PNG image.
    ASSERT_EQ(byType[kGroupIcon].size(), 1u);
    const std::string& group = byType[kGroupIcon].front()->data;
    ASSERT_GE(group.size(), 6u);
    const unsigned count = little(group, 4, 2);
    std::set<unsigned> sides;
    unsigned largestId = 0;
    for (unsigned i = 0; i < count; ++i) {
        // After a 6-byte header come 14-byte entries: width first, icon id at 12. The width is one
        // byte, so 256 is written as 0.
        const unsigned side = static_cast<unsigned char>(group.at(6 + 14 * i));
        sides.insert(side == 0 ? 256 : side);
        if (side == 0)
            largestId = little(group, 6 + 14 * i + 12, 2);
    }
    EXPECT_EQ(sides, (std::set<unsigned>{16, 24, 32, 48, 64, 128, 256}));
    EXPECT_EQ(byType[kIcon].size(), count);
    const Resource* largest = nullptr;
    for (const Resource* icon : byType[kIcon]) {
        EXPECT_EQ(icon->data.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << "icon " << icon->id;
        if (icon->id == largestId)
            largest = icon;
    }
    ASSERT_NE(largest, nullptr);
    // The 256-pixel one: the icon the Linux build cuts for its desktop entry.
    const fs::path extracted = fs::temp_directory_path() / ("tamberlo-icon-" + std::to_string(getpid()) + ".png");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(extracted, std::ios::binary) << largest->data;
    const PngFile windowsIcon = readPng(extracted.string());
    const PngFile linuxIcon = readPng(TAMBERLO_LINUX_ICON);
    // Removed before the assertions, so a failure leaves no file behind.
    fs::remove(extracted);
    ASSERT_TRUE(windowsIcon.isRead) << windowsIcon.error;
    ASSERT_TRUE(linuxIcon.isRead) << linuxIcon.error;
    EXPECT_EQ(windowsIcon.width, 256u);
    EXPECT_TRUE(windowsIcon.rgb == linuxIcon.rgb) << "the icons differ";

    ASSERT_EQ(byType[kVersion].size(), 1u);
    const std::string& version = byType[kVersion].front()->data;
    for (const char* text : {"FileVersion", TAMBERLO_VERSION, "ProductName", "Tamberlo", "tamberlo.exe"})
        EXPECT_NE(version.find(wide(text)), std::string::npos) << text;

    ASSERT_EQ(byType[kManifest].size(), 1u);
    // Windows takes a program's own manifest from id 1.
    EXPECT_EQ(byType[kManifest].front()->id, 1u);
    const std::string& manifest = byType[kManifest].front()->data;
    EXPECT_NE(manifest.find("<dpiAwareness"), std::string::npos);
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
    // The older dpiAware setting, for systems that do not know dpiAwareness.
    EXPECT_NE(manifest.find(">true/pm<"), std::string::npos);
}

}  // namespace
