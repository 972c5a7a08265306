// The platform's new files, by UTF-8 names, on the system's own file
// system: exclusive creation, writes, renames that never replace.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The detour through std::u8string fixes the encoding: a path built from plain char bytes is read
// in the system's narrow encoding, which on Windows need not be UTF-8.
fs::path utf8Path(const std::string& name)
{
    return fs::path(std::u8string(name.begin(), name.end()));
}

std::string contents(const std::string& name)
{
    // Binary mode keeps newline translation from hiding a difference. A file that cannot be opened
    // reads as an empty string, which matches none of the texts expected below.
    std::ifstream file(utf8Path(name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs each test with a fresh temporary folder as the current directory, so the parameter can be
// used as a bare relative file name.
class PlatformFiles : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        before_ = fs::current_path();
        folder_ = fs::temp_directory_path() / ("tamberlo-files-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        fs::current_path(folder_);
    }
    void TearDown() override
    {
        // Leave the folder before deleting it: Windows refuses to remove a current directory, and
        // elsewhere the next SetUp could not read its own.
        fs::current_path(before_);
        fs::remove_all(folder_);
    }

    // A new file holding text; false when any step fails.
    bool make(const std::string& name, const std::string& text)
    {
        // Starts true so that a create call that leaves the flag unset counts as a failure.
        bool isTaken = true;
        PlatformFile* file = platformCreateNewFile(name.c_str(), &isTaken);
        if (file == nullptr || isTaken)
            return false;
        const bool isWritten =
            platformWriteFile(file, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        // The close stands first in the condition so that it also runs after a failed write.
        return platformCloseFile(file) && isWritten;
    }

private:
    fs::path before_, folder_;
};

TEST_P(PlatformFiles, ANewNameIsCreatedOnceAndThenTaken)
{
    const std::string name = GetParam();
    EXPECT_FALSE(platformIsNameTaken(name.c_str()));
    ASSERT_TRUE(make(name, "first"));
    EXPECT_TRUE(platformIsNameTaken(name.c_str()));
    EXPECT_TRUE(fs::exists(utf8Path(name)));
    EXPECT_EQ(contents(name), "first");

    // Both start at the opposite of what is expected, so the values checked must come from this
    // call.
    bool isTaken = false;
    errno = 0;
    EXPECT_EQ(platformCreateNewFile(name.c_str(), &isTaken), nullptr);
    EXPECT_TRUE(isTaken);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(contents(name), "first");
}

TEST_P(PlatformFiles, ARenameNeverReplacesWhatIsThere)
{
    const std::string name = GetParam();
    const std::string temp = ".tmp-" + name;
    ASSERT_TRUE(make(temp, "moved"));
    EXPECT_EQ(platformRenameNoReplace(temp.c_str(), name.c_str()), RenameResult::Renamed);
    EXPECT_FALSE(platformIsNameTaken(temp.c_str()));
    EXPECT_EQ(contents(name), "moved");

    ASSERT_TRUE(make(temp, "second"));
    EXPECT_EQ(platformRenameNoReplace(temp.c_str(), name.c_str()), RenameResult::NameTaken);
    EXPECT_EQ(contents(name), "moved");
    // A refused rename must leave the source in place as well as the target.
    EXPECT_EQ(contents(temp), "second");
    platformRemoveFile(temp.c_str());
    EXPECT_FALSE(platformIsNameTaken(temp.c_str()));
}

TEST_P(PlatformFiles, OpenedByItsUtf8Name)
{
    const std::string name = GetParam();
    std::FILE* file = platformOpenFile(name.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_GE(std::fputs("line\n", file), 0);
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_EQ(contents(name), "line\n");
}

// The names of the cases, for the test list: the files' own are UTF-8.
std::string kindOfName(const ::testing::TestParamInfo<const char*>& info)
{
    // Indexed by position in the Values list below, so a name added there needs an entry here at
    // the same place.
    static const char* const kinds[] = {"Ascii", "LatinAndKanji", "SymbolAndGreek"};
    return kinds[info.index];
}

INSTANTIATE_TEST_SUITE_P(Names, PlatformFiles, ::testing::Values("plain.png", "Grüße 日本.png", "snap ☃ Ελλάδα.png"),
                         kindOfName);

}  // namespace
