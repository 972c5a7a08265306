/*
 * Tries random names in the temporary folder until one can be created, giving up after 100 names
 * already taken or at the first real error.
 */
#include "support/temp_dir.h"

#include <filesystem>
#include <random>

namespace fs = std::filesystem;

std::string makeTempDir(const std::string& stem)
{
    // Seeded once per process, so later calls carry on the sequence.
    static std::mt19937_64 tails{std::random_device{}()};
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error)
        return {};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path dir = base / (stem + "-" + std::to_string(tails() % 1000000000));
        // False when it is there already: another's, so try another name.
        if (fs::create_directory(dir, error))
            return dir.string();
        if (error)
            return {};
    }
    return {};
}
