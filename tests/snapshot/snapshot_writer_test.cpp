// The writer's thread saves frames in the order they come, byte for byte as
// the encoder makes them, with a bound on what waits, on how long the end
// waits, and on nothing else: names taken meanwhile, other processes writing
// beside it and a crashed run's leftovers never cost a picture.
#include "snapshot_fixture.h"

#include "png_bytes.h"
#include "snapshot/snapshot.h"
#include "snapshot/snapshot_frame.h"
#include "snapshot/snapshot_save.h"
#include "snapshot/snapshot_writer.h"

#include <malloc.h>
#include <png.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

namespace {

// A frame whose first pixel carries a mark, and noise from the seed elsewhere.
SnapshotFrame markedFrame(int width, int height, int mark, unsigned seed)
{
    SnapshotFrame frame = makeSnapshotFrame(width, height);
    EXPECT_NE(frame.pixels, nullptr);
    unsigned state = seed * 2654435761u + 1;
    unsigned char* p = frame.pixels.get();
    for (std::size_t i = 0; i < std::size_t(width) * height * 3; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        p[i] = static_cast<unsigned char>(state >> 24);
    }
    // The file's top row is the frame's last: the mark goes where the file starts.
    unsigned char* top = p + std::size_t(height - 1) * width * 3;
    top[0] = static_cast<unsigned char>(mark >> 8);
    top[1] = static_cast<unsigned char>(mark);
    top[2] = 0x5A;
    return frame;
}

int markOf(const PngBytes& png)
{
    return png.rgb.size() >= 3 && png.rgb[2] == 0x5A ? png.rgb[0] << 8 | png.rgb[1] : -1;
}

std::string nameOf(int width, int height, int number)
{
    char name[kSnapshotNameSize];
    formatSnapshotName(name, width, height, number);
    return name;
}

bool isHidden(const std::string& name)
{
    return !name.empty() && name[0] == '.';
}

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

// What libpng makes of the rows with the snapshot's header and text chunks
// and nothing else set: its default filters and compression. Written here
// apart from the program's encoder, so that a change of its settings shows.
std::string referencePng(const std::string& title, unsigned char** rows, int width, int height)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "";
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_text text[3] = {};
    const char* keys[3] = {"Title", "Author", "Description"};
    const char* texts[3] = {title.c_str(), "Orvandel", "Kaleidoscope Snapshot"};
    for (int i = 0; i < 3; ++i) {
        text[i].compression = i < 2 ? PNG_TEXT_COMPRESSION_NONE : PNG_TEXT_COMPRESSION_zTXt;
        text[i].key = const_cast<char*>(keys[i]);
        text[i].text = const_cast<char*>(texts[i]);
    }
    png_set_text(png, info, text, 3);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

class SnapshotWriterTest : public SnapshotDirTest {};

TEST_F(SnapshotWriterTest, SavesInOrderByteForByteWhatLibpngMakesAtItsDefaults)
{
    std::vector<SnapshotFrame> copies;
    {
        SnapshotWriter writer;
        for (int k = 0; k < 3; ++k) {
            copies.push_back(markedFrame(101, 37, k, k));
            SnapshotFrame frame = markedFrame(101, 37, k, k);
            ASSERT_TRUE(writer.waitForRoom(10.0));
            writer.submit(std::move(frame));
        }
        ASSERT_TRUE(writer.finish(60.0));
    }
    EXPECT_EQ(snapshotCounter, 3);
    EXPECT_EQ(entries().size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const std::string name = nameOf(101, 37, k + 1);
        SCOPED_TRACE(name);
        const PngBytes png = readPngBytes(name);
        ASSERT_EQ(png.error, "");
        EXPECT_EQ(markOf(png), k) << "saved out of order";
        std::vector<unsigned char*> rows(37);
        for (int i = 0; i < 37; ++i)
            rows[i] = copies[k].pixels.get() + std::size_t(36 - i) * 101 * 3;
        const std::string reference = referencePng(name, rows.data(), 101, 37);
        ASSERT_FALSE(reference.empty());
        EXPECT_TRUE(readWholeFile(name) == reference) << "the file is not libpng's bytes at its defaults";
    }
}

// Frames big enough that the first takes a good while to encode.
TEST_F(SnapshotWriterTest, AtMostFourInFlightTheNextWaitsForTheOldest)
{
    // Made beforehand: making one takes long enough, in a sanitizer build,
    // for the thread to have saved the first before the fourth comes.
    std::vector<SnapshotFrame> frames;
    for (int k = 0; k <= SnapshotWriter::kMaxInFlight; ++k)
        frames.push_back(markedFrame(1200, 900, k, k));
    SnapshotWriter writer;
    for (int k = 0; k < SnapshotWriter::kMaxInFlight; ++k) {
        ASSERT_TRUE(writer.waitForRoom(0.0)) << "frame " << k << " found no room";
        writer.submit(std::move(frames[k]));
    }
    EXPECT_FALSE(writer.waitForRoom(0.0)) << "a fifth frame found room while four were in flight";
    EXPECT_TRUE(writer.waitForRoom(120.0));
    writer.submit(std::move(frames[SnapshotWriter::kMaxInFlight]));
    ASSERT_TRUE(writer.finish(120.0));
    EXPECT_EQ(entries().size(), 5u);
}

TEST_F(SnapshotWriterTest, AnEndThatCannotWaitTellsEachFileNotSaved)
{
    testing::internal::CaptureStderr();
    {
        SnapshotWriter writer;
        for (int k = 0; k < 3; ++k)
            writer.submit(markedFrame(2400, 1800, k, k));
        EXPECT_FALSE(writer.finish(0.0));
    }
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 3) << told;
    EXPECT_NE(told.find("not written: the program ended before it was saved"), std::string::npos) << told;
    // The one being saved is finished by the writer's end; the rest are dropped.
    const std::vector<std::string> left = entries();
    EXPECT_LE(left.size(), 1u);
    EXPECT_TRUE(std::none_of(left.begin(), left.end(), isHidden)) << left.front();
}

TEST_F(SnapshotWriterTest, ANameTakenWhileTheFileIsWrittenGoesToTheNextNumber)
{
    const std::string first = nameOf(64, 48, 1);
    std::ofstream(first) << "appeared meanwhile";
    // Number 1 was free when it was taken for this frame.
    snapshotCounter = 1;
    char name[kSnapshotNameSize];
    std::strcpy(name, first.c_str());

    saveSnapshotFrameAs(name, markedFrame(64, 48, 7, 7));

    const std::string second = nameOf(64, 48, 2);
    EXPECT_EQ(std::string(name), second);
    EXPECT_EQ(snapshotCounter, 2);
    EXPECT_EQ(readWholeFile(first), "appeared meanwhile");
    EXPECT_EQ(entries(), (std::vector<std::string>{first, second}));
    const PngBytes png = readPngBytes(second);
    ASSERT_EQ(png.error, "");
    EXPECT_EQ(png.texts.at("Title"), second);
    EXPECT_EQ(markOf(png), 7);
}

TEST_F(SnapshotWriterTest, LeftoversOfACrashedRunNeverStopASnapshot)
{
    const std::string name = nameOf(64, 48, 1);
    std::set<std::string> stale;
    for (int k = 0; k < 1000; ++k)
        stale.insert("." + name + ".tmp" + std::to_string(k));
    for (unsigned long long k = 0; k < 200; ++k) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "%016llx", k * 0x9E3779B97F4A7C15ull);
        stale.insert("." + name + "." + hex + ".tmp");
    }
    for (const std::string& file : stale)
        std::ofstream(file) << "half a file";

    testing::internal::CaptureStderr();
    showFrame(64, 48, patternFrame(64, 48));
    saveSnapshotNow(viewport(64, 48));
    const std::string told = testing::internal::GetCapturedStderr();

    EXPECT_EQ(told, "");
    const PngBytes png = readPngBytes(name);
    ASSERT_EQ(png.error, "");
    EXPECT_EQ(png.texts.at("Title"), name);
    // Someone else's: left as they are.
    std::set<std::string> hidden;
    for (const std::string& file : entries())
        if (isHidden(file))
            hidden.insert(file);
    EXPECT_EQ(hidden, stale);
}

// Processes started at the same moment take the same numbers; whoever moves
// its file into place second must notice and take another.
TEST_F(SnapshotWriterTest, ProcessesSavingIntoOneDirectoryAtOnceLoseNothing)
{
    constexpr int kProcesses = 6, kEach = 8, kWidth = 320, kHeight = 240;
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(gate[1]);
            char go;
            if (read(gate[0], &go, 1) != 0)
                _exit(3);
            SnapshotWriter writer;
            for (int j = 0; j < kEach; ++j) {
                if (!writer.waitForRoom(60.0))
                    _exit(4);
                writer.submit(markedFrame(kWidth, kHeight, p * 100 + j, p * 100 + j));
            }
            _exit(writer.finish(120.0) ? 0 : 5);
        }
        children.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);  // everyone goes
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    std::multiset<int> marks;
    for (const std::string& file : entries()) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(isHidden(file)) << "a temporary file was left";
        if (isHidden(file))
            continue;
        const PngBytes png = readPngBytes(file);
        ASSERT_EQ(png.error, "");
        EXPECT_EQ(png.texts.at("Title"), file);
        marks.insert(markOf(png));
    }
    std::multiset<int> want;
    for (int p = 0; p < kProcesses; ++p)
        for (int j = 0; j < kEach; ++j)
            want.insert(p * 100 + j);
    EXPECT_EQ(marks, want) << "pictures lost or doubled";
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Virtual memory in use now, from /proc.
rlim_t addressSpaceInUse()
{
    std::ifstream in("/proc/self/statm");
    unsigned long pages = 0;
    in >> pages;
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// The child's part: a snapshot with only spare bytes of address space to
// spare. A fresh process, so that nothing an earlier test freed serves it.
[[noreturn]] void snapshotWithSpareMemory(long spare, const char* directory)
{
    if (chdir(directory) != 0)
        _exit(126);
    // Large blocks from fresh memory, so that the limit reaches them.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    const rlimit limit{addressSpaceInUse() + static_cast<rlim_t>(spare), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    SnapshotFrame frame = makeSnapshotFrame(800, 600);
    if (frame.pixels != nullptr)
        std::memset(frame.pixels.get(), 0x3C, 800 * 600 * 3);
    saveSnapshotFrame(frame);
    _exit(0);
}

// With little memory left, at limits from nothing spare to enough: every
// snapshot is either saved whole and silent, or told on one line naming it
// and leaves no file.
TEST(SnapshotOutOfMemory, IsToldOnOneLine)
{
    if (const char* spare = std::getenv("TAMBERLO_TEST_SPARE_MEMORY"))
        snapshotWithSpareMemory(std::atol(spare), std::getenv("TAMBERLO_TEST_SNAPSHOT_DIR"));
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's own allocator reserves the address space";
    std::string dir = (std::filesystem::temp_directory_path() / "tamberlo-oom-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string name = nameOf(800, 600, 1);
    std::set<std::string> reasons;
    int saved = 0;
    for (long spare = 0; spare <= 24l << 20; spare += 1l << 19) {
        SCOPED_TRACE("spare " + std::to_string(spare));
        const std::string sub = dir + "/limit" + std::to_string(spare);
        ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(out[1], 2);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            setenv("TAMBERLO_TEST_SPARE_MEMORY", std::to_string(spare).c_str(), 1);
            setenv("TAMBERLO_TEST_SNAPSHOT_DIR", sub.c_str(), 1);
            execl("/proc/self/exe", "snapshot_writer_test",
                  "--gtest_filter=SnapshotOutOfMemory.IsToldOnOneLine", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string told;
        char buffer[512];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
            told.append(buffer, std::size_t(n));
        close(out[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ": " << told;
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(sub))
            files.push_back(entry.path().filename().string());
        if (told.empty()) {
            EXPECT_EQ(files, std::vector<std::string>{name});
            EXPECT_EQ(readPngBytes(sub + "/" + name).error, "");
            ++saved;
        } else {
            EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
            EXPECT_EQ(told.rfind("tamberlo: snapshot " + name + " not written: ", 0), 0u) << told;
            EXPECT_TRUE(files.empty()) << files.front();
            reasons.insert(told);
        }
    }
    std::string all;
    for (const std::string& reason : reasons)
        all += reason;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::printf("saved at %d limits; reasons told:\n%s", saved, all.c_str());
    EXPECT_GT(saved, 0) << "never enough memory: the limits tell nothing";
    EXPECT_GE(reasons.size(), 2u) << "the limits reached only one way to run out";
}

}  // namespace
