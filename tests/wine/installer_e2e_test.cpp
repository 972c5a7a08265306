// The Windows package: the installer run silently under Wine, what it puts
// in place read back from the prefix's files and registry, its silent
// uninstall; the portable zip unpacked by unzip and its render tool run.
#include "wine_test.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr double kInstallSeconds = 180.0;
const char* const kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tamberlo";

std::string package(const std::string& suffix)
{
    return windowsBuildFile("Tamberlo-" TAMBERLO_VERSION + suffix);
}

std::string bytesOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What the package carries: where it lands, its name in the zip, and the
// build's or the system's file it is.
struct Shipped {
    const char* installed;  // a Windows path
    const char* zipped;
    std::string bytes;
};

std::vector<Shipped> shippedFiles()
{
    std::vector<Shipped> files = {
        {"C:\\Program Files\\Tamberlo\\tamberlo.exe", "tamberlo.exe", bytesOf(windowsBuildFile("tamberlo.exe"))},
        {"C:\\Program Files\\Tamberlo\\tamberlo-render.exe", "tamberlo-render.exe",
         bytesOf(windowsBuildFile("tools/tamberlo-render.exe"))},
        {"C:\\Program Files\\Tamberlo\\README.txt", "README.txt", bytesOf(TAMBERLO_SOURCE "/README.md")},
        {"C:\\Program Files\\Tamberlo\\LICENSE.txt", "LICENSE.txt", bytesOf(TAMBERLO_SOURCE "/LICENSE")},
        {"C:\\Program Files\\Tamberlo\\ComicNeue-Regular.otf", "ComicNeue-Regular.otf",
         bytesOf("/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf")},
        {"C:\\Program Files\\Tamberlo\\ComicNeue-LICENSE.txt", "ComicNeue-LICENSE.txt",
         bytesOf("/usr/share/doc/fonts-comic-neue/copyright")},
    };
    // The screen saver goes where Screen Saver Settings looks for it.
    if (fs::exists(windowsBuildFile("Tamberlo.scr")))
        files.push_back({"C:\\Windows\\System32\\Tamberlo.scr", "Tamberlo.scr",
                         bytesOf(windowsBuildFile("Tamberlo.scr"))});
    return files;
}

// Every file under the prefix's C: but the scratch folders, which Wine and
// the uninstaller's copy of itself use.
std::set<std::string> filesOnC(const WinePrefix& prefix)
{
    std::set<std::string> files;
    const fs::path c = prefix.hostPath("C:\\");
    for (auto it = fs::recursive_directory_iterator(c); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = fs::relative(it->path(), c).string();
        std::string lower = relative;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        if (lower.find("/temp") != std::string::npos || lower.rfind("windows/temp", 0) == 0) {
            if (it->is_directory())
                it.disable_recursion_pending();
            continue;
        }
        files.insert(relative);
    }
    return files;
}

class InstallerTest : public WineTest {};

TEST_F(InstallerTest, InstallsSilentlyAndUninstallsEveryFileItPutInPlace)
{
    const std::string setup = package("-setup.exe");
    ASSERT_TRUE(fs::exists(setup)) << setup << " is missing: scripts/windows.sh makes it";
    const std::set<std::string> before = filesOnC(*prefix);

    ASSERT_EQ(prefix->run(setup, {"/S"}, kInstallSeconds), 0);
    const std::vector<Shipped> shipped = shippedFiles();
    std::uintmax_t shippedBytes = 0;
    for (const Shipped& file : shipped) {
        SCOPED_TRACE(file.installed);
        const std::string installed = prefix->hostPath(file.installed);
        ASSERT_TRUE(fs::exists(installed)) << installed;
        EXPECT_TRUE(bytesOf(installed) == file.bytes) << "differs from what was built";
        shippedBytes += fs::file_size(installed);
    }
    const std::string uninstaller = prefix->hostPath("C:\\Program Files\\Tamberlo\\uninstall.exe");
    EXPECT_TRUE(fs::exists(uninstaller));

    // The Start-menu entry, everyone's, starts the program.
    const std::string link =
        prefix->hostPath("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Tamberlo.lnk");
    ASSERT_TRUE(fs::exists(link));
    const std::string linkBytes = bytesOf(link);
    const std::string target = "tamberlo.exe";
    std::string wideTarget;
    for (char c : target)
        wideTarget += std::string{c, '\0'};
    EXPECT_TRUE(linkBytes.find(target) != std::string::npos || linkBytes.find(wideTarget) != std::string::npos);

    // Apps & features' entry, as the live registry has it.
    const std::string key = std::string("HKLM\\") + kUninstallKey;
    EXPECT_EQ(prefix->registryValue(key, "DisplayName"), "Tamberlo");
    EXPECT_EQ(prefix->registryValue(key, "DisplayVersion"), TAMBERLO_VERSION);
    EXPECT_EQ(prefix->registryValue(key, "Publisher"), "The Tamberlo authors");
    EXPECT_EQ(prefix->registryValue(key, "DisplayIcon"), "C:\\Program Files\\Tamberlo\\tamberlo.exe,0");
    EXPECT_EQ(prefix->registryValue(key, "UninstallString"), "\"C:\\Program Files\\Tamberlo\\uninstall.exe\"");
    const std::optional<std::string> quiet = prefix->registryValue(key, "QuietUninstallString");
    EXPECT_EQ(quiet, "\"C:\\Program Files\\Tamberlo\\uninstall.exe\" /S");

    // And as Wine keeps it on disk; the size in KiB, of what was shipped.
    ASSERT_TRUE(prefix->endServer());
    const std::string systemReg = prefix->path() + "/system.reg";
    EXPECT_EQ(registryFileValue(systemReg, kUninstallKey, "DisplayName"), "Tamberlo");
    const std::optional<std::string> size = registryFileValue(systemReg, kUninstallKey, "EstimatedSize");
    ASSERT_TRUE(size.has_value());
    ASSERT_EQ(size->rfind("dword:", 0), 0u) << *size;
    const unsigned long kib = std::stoul(size->substr(6), nullptr, 16);
    EXPECT_GE(kib, shippedBytes / 1024);
    EXPECT_LE(kib, shippedBytes / 1024 + 1024) << "more than the shipped files and the uninstaller";

    // The silent uninstall as Apps & features runs it: the uninstaller hands
    // over to a copy of itself and returns, so its work is waited for.
    EXPECT_EQ(prefix->run(prefix->hostPath("C:\\Program Files\\Tamberlo\\uninstall.exe"), {"/S"}, kInstallSeconds),
              0);
    EXPECT_TRUE(waitUntil(kInstallSeconds, [&] { return !fs::exists(prefix->hostPath("C:\\Program Files\\Tamberlo")); }))
        << "the installation folder stays";
    for (const Shipped& file : shipped)
        EXPECT_FALSE(fs::exists(prefix->hostPath(file.installed))) << file.installed;
    EXPECT_FALSE(fs::exists(link));
    std::set<std::string> left;
    const std::set<std::string> after = filesOnC(*prefix);
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::inserter(left, left.end()));
    EXPECT_TRUE(left.empty()) << "left behind: " << *left.begin();

    ASSERT_TRUE(prefix->endServer());
    EXPECT_FALSE(registryFileHasKey(systemReg, kUninstallKey));
}

TEST_F(InstallerTest, ThePortableZipHoldsTheSameFilesAndItsProgramsRunFromIt)
{
    const std::string zip = package("-windows-x64.zip");
    ASSERT_TRUE(fs::exists(zip)) << zip << " is missing: scripts/windows.sh makes it";
    const fs::path out = fs::path(prefix->path()) / "unzipped";
    fs::create_directories(out);
    const std::string command = "unzip -q '" + zip + "' -d '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // One folder, named for the version, of the shipped files alone.
    const std::string name = "Tamberlo-" TAMBERLO_VERSION;
    std::set<std::string> top;
    for (const fs::directory_entry& entry : fs::directory_iterator(out))
        top.insert(entry.path().filename().string());
    EXPECT_EQ(top, std::set<std::string>{name});
    const fs::path folder = out / name;
    std::set<std::string> names, expected;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    for (const Shipped& file : shippedFiles()) {
        expected.insert(file.zipped);
        EXPECT_TRUE(bytesOf((folder / file.zipped).string()) == file.bytes) << file.zipped;
    }
    EXPECT_EQ(names, expected);

    // Needs nothing beside it: a frame drawn on the CPU, as a PNG.
    const fs::path frame = folder / "frame.png";
    EXPECT_EQ(prefix->run((folder / "tamberlo-render.exe").string(),
                          {"--renderer", "cpu", "--time", "2", "--size", "64x48", "frame.png"}, kWineStartSeconds,
                          folder.string()),
              0);
    ASSERT_TRUE(fs::exists(frame));
    EXPECT_EQ(bytesOf(frame.string()).substr(1, 3), "PNG");
}

}  // namespace
