/*
 * Pins down which output names stand for numbered frames and which for a stream.
 */
#include "tools/frame_path.h"

#include <gtest/gtest.h>

namespace {

TEST(FramePath, OneWholeNumberConversionNumbersTheFrames)
{
    // The width is a minimum, as in printf: 12345 under %04d keeps its five digits, and %% comes
    // out as one percent sign.
    const struct {
        const char* pattern;
        int number;
        const char* path;
    } cases[] = {
        {"frame_%04d.png", 7, "frame_0007.png"},
        {"frame_%04d.png", 12345, "frame_12345.png"},
        {"%d.png", 0, "0.png"},
        {"out/%3d.png", 42, "out/ 42.png"},
        {"100%%_%02d.png", 5, "100%_05.png"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(isNumberedPath(c.pattern)) << c.pattern;
        EXPECT_EQ(numberedPath(c.pattern, c.number), c.path) << c.pattern;
    }
}

TEST(FramePath, AnythingElseWithAPercentSignIsNoNumberedPath)
{
    // In "%%d.png" the percent sign is escaped, which leaves a plain d and no conversion.
    for (const char* path : {"frame.png", "%%d.png", "%s.png", "%x.png", "%.png", "%d_%d.png", "%-4d.png",
                             "%123d.png", "%n.png", "frame_%04d%s.png", "%"})
        EXPECT_FALSE(isNumberedPath(path)) << path;
}

TEST(FramePath, StreamsAreStandardOutputAndY4mFiles)
{
    EXPECT_TRUE(isStreamPath("-"));
    EXPECT_TRUE(isStreamPath("run.y4m"));
    EXPECT_TRUE(isStreamPath("dir/run.y4m"));
    EXPECT_FALSE(isStreamPath("run.png"));
    // An ending with no name before it does not count.
    EXPECT_FALSE(isStreamPath(".y4m"));
    EXPECT_FALSE(isStreamPath("run.y4m.png"));
}

}  // namespace
