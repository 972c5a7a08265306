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

// What the package carries: its name in the zip and in the installation
// folder, and the build's or the system's file it is.
struct Shipped {
    std::string name;
    std::string bytes;
    bool inSystem32 = false;
};

std::vector<Shipped> shippedFiles()
{
    return {
        {"tamberlo.exe", bytesOf(windowsBuildFile("tamberlo.exe"))},
        {"tamberlo-render.exe", bytesOf(windowsBuildFile("tools/tamberlo-render.exe"))},
        {"README.txt", bytesOf(TAMBERLO_SOURCE "/README.md")},
        {"LICENSE.txt", bytesOf(TAMBERLO_SOURCE "/LICENSE")},
        {"ComicNeue-Regular.otf", bytesOf("/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf")},
        {"ComicNeue-LICENSE.txt", bytesOf("/usr/share/doc/fonts-comic-neue/copyright")},
        // Where Screen Saver Settings looks for it.
        {"Tamberlo.scr", bytesOf(windowsBuildFile("Tamberlo.scr")), true},
    };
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

// Where it goes: the default, or a folder of the user's choice, named in
// another script. (/D= takes the rest of the command line as it stands,
// unquoted; Wine quotes an argument with a space, so this one has none.)
struct InstallCase {
    const char* name;
    const char* folder;  // empty: the default
};

void PrintTo(const InstallCase& c, std::ostream* out)
{
    *out << c.name;
}

class InstallerTest : public WineTest {};
class Installing : public WineTest, public ::testing::WithParamInterface<InstallCase> {
protected:
    void SetUp() override { WineTest::SetUp(); }
};

TEST_P(Installing, SilentlyAndUninstallsEveryFileItPutInPlace)
{
    const std::string setup = package("-setup.exe");
    ASSERT_TRUE(fs::exists(setup)) << setup << " is missing: scripts/windows.sh makes it";
    const std::string folder = *GetParam().folder != 0 ? GetParam().folder : "C:\\Program Files\\Tamberlo";
    // The chosen folder goes into one the user has, as Program Files is.
    fs::create_directories(fs::path(prefix->hostPath(folder)).parent_path());
    const std::set<std::string> before = filesOnC(*prefix);

    std::vector<std::string> arguments = {"/S"};
    if (*GetParam().folder != 0)
        arguments.push_back(std::string("/D=") + GetParam().folder);
    ASSERT_EQ(prefix->run(setup, arguments, kInstallSeconds), 0);
    const std::vector<Shipped> shipped = shippedFiles();
    std::vector<std::string> installed;
    std::uintmax_t shippedBytes = 0;
    for (const Shipped& file : shipped) {
        const std::string path = (file.inSystem32 ? std::string("C:\\Windows\\System32") : folder) + "\\" + file.name;
        SCOPED_TRACE(path);
        installed.push_back(prefix->hostPath(path));
        ASSERT_TRUE(fs::exists(installed.back()));
        EXPECT_TRUE(bytesOf(installed.back()) == file.bytes) << "differs from what was built";
        shippedBytes += fs::file_size(installed.back());
    }
    EXPECT_TRUE(fs::exists(prefix->hostPath(folder + "\\uninstall.exe")));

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

    // Apps & features' entry, as the live registry has it; the paths, which
    // reg.exe shows in the console's code page, from Wine's file below.
    const std::string key = std::string("HKLM\\") + kUninstallKey;
    EXPECT_EQ(prefix->registryValue(key, "DisplayName"), "Tamberlo");
    EXPECT_EQ(prefix->registryValue(key, "DisplayVersion"), TAMBERLO_VERSION);
    EXPECT_EQ(prefix->registryValue(key, "Publisher"), "The Tamberlo authors");
    EXPECT_EQ(prefix->registryValue(key, "NoModify"), "0x1");

    // And as Wine keeps it on disk; the size in KiB, of what was shipped.
    ASSERT_TRUE(prefix->endServer());
    const std::string systemReg = prefix->path() + "/system.reg";
    EXPECT_EQ(registryFileValue(systemReg, kUninstallKey, "InstallLocation"), folder);
    EXPECT_EQ(registryFileValue(systemReg, kUninstallKey, "DisplayIcon"), folder + "\\tamberlo.exe,0");
    EXPECT_EQ(registryFileValue(systemReg, kUninstallKey, "UninstallString"), "\"" + folder + "\\uninstall.exe\"");
    EXPECT_EQ(registryFileValue(systemReg, kUninstallKey, "QuietUninstallString"),
              "\"" + folder + "\\uninstall.exe\" /S");
    const std::optional<std::string> size = registryFileValue(systemReg, kUninstallKey, "EstimatedSize");
    ASSERT_TRUE(size.has_value());
    ASSERT_EQ(size->rfind("dword:", 0), 0u) << *size;
    const unsigned long kib = std::stoul(size->substr(6), nullptr, 16);
    EXPECT_GE(kib, shippedBytes / 1024);
    EXPECT_LE(kib, shippedBytes / 1024 + 1024) << "more than the shipped files and the uninstaller";

    // The silent uninstall as Apps & features runs it: the uninstaller hands
    // over to a copy of itself and returns, so its work is waited for.
    EXPECT_EQ(prefix->run(prefix->hostPath(folder + "\\uninstall.exe"), {"/S"}, kInstallSeconds), 0);
    EXPECT_TRUE(waitUntil(kInstallSeconds, [&] { return !fs::exists(prefix->hostPath(folder)); }))
        << "the installation folder stays";
    for (const std::string& path : installed)
        EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_FALSE(fs::exists(link));
    std::set<std::string> left;
    const std::set<std::string> after = filesOnC(*prefix);
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::inserter(left, left.end()));
    EXPECT_TRUE(left.empty()) << "left behind: " << *left.begin();

    ASSERT_TRUE(prefix->endServer());
    EXPECT_FALSE(registryFileHasKey(systemReg, kUninstallKey));
}

INSTANTIATE_TEST_SUITE_P(Folders, Installing,
                         ::testing::Values(InstallCase{"ProgramFiles", ""},
                                           InstallCase{"ChosenFolder", "C:\\Spiele\\Kaleidoskop-Ärger"}),
                         [](const ::testing::TestParamInfo<InstallCase>& info) { return info.param.name; });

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
        expected.insert(file.name);
        EXPECT_TRUE(bytesOf((folder / file.name).string()) == file.bytes) << file.name;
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
