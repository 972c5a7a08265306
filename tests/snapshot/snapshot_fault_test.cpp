// Snapshots never replace or follow what is already there, and a snapshot
// that cannot be saved says so once and leaves nothing behind.
#include "snapshot_fixture.h"

#include "mirror/mirror_state.h"
#include "snapshot/snapshot.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>

namespace {

std::string nameOf(int number)
{
    return "snap_064_x_048_" + std::to_string(number) + ".png";
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The failure report: one line, naming the file and the reason.
void expectToldOnce(const std::string& told, const std::string& name, int error)
{
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_EQ(told.back(), '\n') << told;
    EXPECT_NE(told.find(name), std::string::npos) << told;
    EXPECT_NE(told.find(std::strerror(error)), std::string::npos) << told;
}

class SnapshotFaultTest : public SnapshotDirTest {
protected:
    void TearDown() override
    {
        for (const std::string& path : mounts)
            umount2(path.c_str(), MNT_DETACH);
        SnapshotDirTest::TearDown();
    }

    // Permissions do not stop root, so for root a protected or full directory
    // is a tmpfs of its own, mounted in a mount namespace of this process so
    // that nothing outlives the test. Empty when mounted, else the reason.
    // Must come before the GL context, whose threads would forbid the unshare.
    std::string mountTmpfs(const std::string& path, unsigned long flags, const char* options)
    {
        if (geteuid() != 0)
            return "mounting a tmpfs needs root";
        if (!isNamespacePrivate) {
            if (unshare(CLONE_NEWNS) != 0)
                return std::string("no private mount namespace: ") + std::strerror(errno);
            if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return std::string("cannot make mounts private: ") + std::strerror(errno);
            isNamespacePrivate = true;
        }
        mkdir(path.c_str(), 0755);
        if (mount("tmpfs", path.c_str(), "tmpfs", flags, options) != 0)
            return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        mounts.push_back(path);
        return "";
    }

    // A new empty working directory inside the test's own, at the start of a run.
    void enterFreshDir(const std::string& name)
    {
        const std::string path = dir + "/" + name;
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        ASSERT_EQ(chdir(path.c_str()), 0);
        snapshotCounter = 0;
    }

    std::vector<std::string> mounts;
    bool isNamespacePrivate = false;
};

TEST_F(SnapshotFaultTest, TakenNamesAreKeptAndSkipped)
{
    showFrame(64, 48, patternFrame(64, 48));
    const struct {
        std::vector<int> taken;
        std::vector<int> written;  // by two snapshots in a row
    } cases[] = {
        {{1}, {2, 3}},
        {{2}, {1, 3}},
        {{1, 2, 4}, {3, 5}},
    };
    int caseNumber = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(caseNumber));
        enterFreshDir("case" + std::to_string(caseNumber++));
        for (int n : c.taken)
            writeText(nameOf(n), "an earlier run's snapshot " + std::to_string(n));

        saveSnapshotNow(viewport(64, 48));
        saveSnapshotNow(viewport(64, 48));

        EXPECT_EQ(snapshotCounter, c.written.back());
        std::set<std::string> want;
        for (int n : c.taken) {
            EXPECT_EQ(readWholeFile(nameOf(n)), "an earlier run's snapshot " + std::to_string(n));
            want.insert(nameOf(n));
        }
        for (int n : c.written) {
            const PngFile png = readPng(nameOf(n));
            ASSERT_TRUE(png.isRead) << png.error;
            ASSERT_FALSE(png.texts.empty());
            EXPECT_EQ(png.texts[0].text, nameOf(n));
            want.insert(nameOf(n));
        }
        const std::vector<std::string> got = entries();
        EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), want);
    }
}

TEST_F(SnapshotFaultTest, PlantedLinksAreNotFollowed)
{
    showFrame(64, 48, patternFrame(64, 48));
    const std::string outside = dir + "/outside";
    ASSERT_EQ(mkdir(outside.c_str(), 0755), 0);
    writeText(outside + "/precious", "not to be touched");
    const struct {
        const char* label;
        std::string target;
    } cases[] = {
        {"link to a file", outside + "/precious"},
        {"dangling link", outside + "/absent"},
        {"link to a directory", outside},
    };
    int caseNumber = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        enterFreshDir("case" + std::to_string(caseNumber++));
        ASSERT_EQ(symlink(c.target.c_str(), nameOf(1).c_str()), 0);

        saveSnapshotNow(viewport(64, 48));

        char linked[512] = {};
        ASSERT_GT(readlink(nameOf(1).c_str(), linked, sizeof linked - 1), 0);
        EXPECT_EQ(std::string(linked), c.target);
        EXPECT_EQ(snapshotCounter, 2);
        EXPECT_EQ(entries(), (std::vector<std::string>{nameOf(1), nameOf(2)}));
        EXPECT_TRUE(readPng(nameOf(2)).isRead);
        EXPECT_EQ(readWholeFile(outside + "/precious"), "not to be touched");
        EXPECT_EQ(entries(outside), std::vector<std::string>{"precious"});
    }
}

TEST_F(SnapshotFaultTest, WriteProtectedDirectoryIsToldAndLeavesNothing)
{
    const std::string locked = dir + "/locked";
    int error = 0;
    if (geteuid() == 0) {
        const std::string why = mountTmpfs(locked, MS_RDONLY, "size=64k");
        if (!why.empty())
            GTEST_SKIP() << "no write-protected directory for root: " << why;
        error = EROFS;
    } else {
        ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
        if (access(locked.c_str(), W_OK) == 0)
            GTEST_SKIP() << "permissions do not protect the directory here";
        error = EACCES;
    }
    const std::vector<unsigned char> frame = patternFrame(64, 48);
    showFrame(64, 48, frame);
    ASSERT_EQ(chdir(locked.c_str()), 0);

    testing::internal::CaptureStderr();
    saveSnapshotNow(viewport(64, 48));
    const std::string told = testing::internal::GetCapturedStderr();

    expectToldOnce(told, nameOf(1), error);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(snapshotCounter, 1);
    // The run goes on: the next snapshot that can be saved takes the next number.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    saveSnapshotNow(viewport(64, 48));
    const PngFile png = readPng(nameOf(2));
    ASSERT_TRUE(png.isRead) << png.error;
    EXPECT_EQ(firstDifference(png.rgb, frame, 64), "");
}

TEST_F(SnapshotFaultTest, FullDiskIsToldLeavesNoPartialFileAndLaterSnapshotsWork)
{
    const std::string small = dir + "/small";
    // A noise frame compresses to about 148 kB: more than the disk holds.
    const std::string why = mountTmpfs(small, 0, "size=64k");
    if (!why.empty())
        GTEST_SKIP() << "no small disk to fill: " << why;
    const std::vector<unsigned char> frame = noiseFrame(256, 192);
    showFrame(256, 192, frame);
    ASSERT_EQ(chdir(small.c_str()), 0);

    testing::internal::CaptureStderr();
    saveSnapshotNow(viewport(256, 192));
    const std::string told = testing::internal::GetCapturedStderr();

    expectToldOnce(told, "snap_256_x_192_1.png", ENOSPC);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(snapshotCounter, 1);
    // Space frees up: the next snapshot is whole.
    ASSERT_EQ(mount("tmpfs", small.c_str(), "tmpfs", MS_REMOUNT, "size=1m"), 0) << std::strerror(errno);
    saveSnapshotNow(viewport(256, 192));
    EXPECT_EQ(entries(), std::vector<std::string>{"snap_256_x_192_2.png"});
    const PngFile png = readPng("snap_256_x_192_2.png");
    ASSERT_TRUE(png.isRead) << png.error;
    EXPECT_EQ(firstDifference(png.rgb, frame, 256), "");
}

}  // namespace
