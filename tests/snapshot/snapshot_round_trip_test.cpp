// What the snapshot file holds: the frame as shown, its name and text chunks.
#include "snapshot_fixture.h"

#include "mirror/mirror_state.h"
#include "snapshot/snapshot.h"

#include <GL/gl.h>
#include <png.h>

#include <climits>
#include <cstring>

namespace {

// One picture size with the file name expected for the first snapshot of a run.
struct Size {
    int width;
    int height;
    const char* name;
};

// GoogleTest finds this by argument type and uses it to show the parameter in its messages; it has
// to be in the namespace of Size.
void PrintTo(const Size& size, std::ostream* out)
{
    *out << size.width << " x " << size.height;
}

class SnapshotRoundTrip : public SnapshotDirTest, public ::testing::WithParamInterface<Size> {};

// Draws a known frame, saves it and compares the decoded file with the same frame held in memory,
// pixel by pixel.
TEST_P(SnapshotRoundTrip, FileHoldsTheFrameTheRightWayUp)
{
    const Size size = GetParam();
    std::vector<unsigned char> want = patternFrame(size.width, size.height);
    showFrame(size.width, size.height, want);
    // Top four rows by window position, to pin the orientation on GL's own terms.
    glEnable(GL_SCISSOR_TEST);
    // The scissor origin is at the bottom of the window, so height - 4 selects the top four rows,
    // and glClear is confined to them. A flip made both in showFrame and in the snapshot would
    // cancel out in the pattern, but not in this band.
    glScissor(0, size.height - 4, size.width, 4);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // The expected frame has its top row first, so its first width * 4 pixels are those rows: 256
    // pixels at width 64.
    for (std::size_t i = 0; i < std::size_t(size.width) * 4; ++i) {
        want[i * 3] = 255;
        want[i * 3 + 1] = 0;
        want[i * 3 + 2] = 255;
    }
    // The pack alignment is GL state shared with the rest of the program. Reading tight rows needs
    // a change to it at some widths (1366 pixels are 4098 bytes, no multiple of 4), and the caller
    // must find the old value again.
    GLint alignmentBefore = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignmentBefore);

    saveSnapshotNow(viewport(size.width, size.height));

    GLint alignmentAfter = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignmentAfter);
    EXPECT_EQ(alignmentAfter, alignmentBefore);
    // Comparing the whole directory also shows that no temporary file was left beside the
    // snapshot.
    EXPECT_EQ(entries(), std::vector<std::string>{size.name});
    const PngFile png = readPng(size.name);
    ASSERT_TRUE(png.isRead) << png.error;
    EXPECT_EQ(png.width, unsigned(size.width));
    EXPECT_EQ(png.height, unsigned(size.height));
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(png.interlace, PNG_INTERLACE_NONE);
    EXPECT_EQ(png.compressionMethod, PNG_COMPRESSION_TYPE_BASE);
    EXPECT_EQ(png.filterMethod, PNG_FILTER_TYPE_BASE);
    EXPECT_EQ(firstDifference(png.rgb, want, size.width), "");
}

// 256 and 64 give rows of a multiple of 4 bytes; 1366 and 101 do not.
INSTANTIATE_TEST_SUITE_P(Sizes, SnapshotRoundTrip,
                         ::testing::Values(Size{256, 192, "snap_256_x_192_1.png"},
                                           Size{1366, 768, "snap_1366_x_768_1.png"},
                                           Size{64, 48, "snap_064_x_048_1.png"},
                                           Size{101, 37, "snap_101_x_037_1.png"}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the form is 256x192 without spaces.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(SnapshotName, FollowsThePattern)
{
    // Width and height are padded with zeros to three digits and longer ones are kept whole, while
    // the number is not padded. The INT_MIN case is the longest name possible: 46 characters, so
    // the buffer needs room for 47 with the terminator.
    const struct {
        int width, height, number;
        const char* name;
    } cases[] = {
        {1024, 768, 1, "snap_1024_x_768_1.png"},
        {1024, 768, 2, "snap_1024_x_768_2.png"},
        {64, 48, 1, "snap_064_x_048_1.png"},
        {5, 7, 100, "snap_005_x_007_100.png"},
        {1366, 768, 12, "snap_1366_x_768_12.png"},
        {INT_MIN, INT_MIN, INT_MIN, "snap_-2147483648_x_-2147483648_-2147483648.png"},
    };
    for (const auto& c : cases) {
        char name[kSnapshotNameSize];
        // Filled with a visible character so that a missing terminator cannot be hidden by a zero
        // that happened to be in the buffer.
        std::memset(name, 'X', sizeof name);
        formatSnapshotName(name, c.width, c.height, c.number);
        EXPECT_STREQ(name, c.name);
    }
}

class SnapshotFile : public SnapshotDirTest {};

// Saves the same frame twice, so that the two files should differ in their number and title alone.
TEST_F(SnapshotFile, EachCallWritesTheNextNumberTitledWithItsOwnName)
{
    showFrame(64, 48, patternFrame(64, 48));
    saveSnapshotNow(viewport(64, 48));
    saveSnapshotNow(viewport(64, 48));
    EXPECT_EQ(snapshotCounter, 2);
    for (const char* name : {"snap_064_x_048_1.png", "snap_064_x_048_2.png"}) {
        SCOPED_TRACE(name);
        const PngFile png = readPng(name);
        ASSERT_TRUE(png.isRead) << png.error;
        // Stops the test unless there are three texts, because the checks below index them
        // directly. They also fix the order of the texts.
        ASSERT_EQ(png.texts.size(), 3u);
        EXPECT_EQ(png.texts[0].key, "Title");
        EXPECT_EQ(png.texts[0].text, name);
        EXPECT_EQ(png.texts[0].compression, PNG_TEXT_COMPRESSION_NONE);
        EXPECT_EQ(png.texts[1].key, "Author");
        EXPECT_EQ(png.texts[1].text, "Orvandel");
        EXPECT_EQ(png.texts[1].compression, PNG_TEXT_COMPRESSION_NONE);
        EXPECT_EQ(png.texts[2].key, "Description");
        EXPECT_EQ(png.texts[2].text, "Kaleidoscope Snapshot");
        EXPECT_EQ(png.texts[2].compression, PNG_TEXT_COMPRESSION_zTXt);
    }
}

TEST_F(SnapshotFile, TextChunksComeBeforeTheImageData)
{
    showFrame(64, 48, patternFrame(64, 48));
    saveSnapshotNow(viewport(64, 48));
    std::vector<std::string> chunks = pngChunkTypes("snap_064_x_048_1.png");
    // Four chunks before the image, at least one IDAT and the IEND make six. Stopping on fewer
    // keeps begin() + 4 within the list.
    ASSERT_GE(chunks.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(chunks.begin(), chunks.begin() + 4),
              (std::vector<std::string>{"IHDR", "tEXt", "tEXt", "zTXt"}));
    // The bound i + 1 leaves out the last chunk, which must be IEND. How many IDAT chunks there
    // are is left open, as it depends on how libpng splits the data.
    for (std::size_t i = 4; i + 1 < chunks.size(); ++i)
        EXPECT_EQ(chunks[i], "IDAT") << "chunk " << i;
    EXPECT_EQ(chunks.back(), "IEND");
    // The compressed chunk really is deflated: its text is not there in the clear.
    EXPECT_EQ(readWholeFile("snap_064_x_048_1.png").find("Kaleidoscope Snapshot"), std::string::npos);
}

}  // namespace
