/*
 * Runs each test inside its own temporary directory, builds frames with known pixels and puts them
 * in a GL back buffer for the snapshot code to read. Frames here are tightly packed RGB with the
 * top row first; showFrame turns them over for GL, and firstDifference reports positions in the
 * same top-first order.
 */
#include "snapshot_fixture.h"

#include "platform/offscreen_gl.h"
#include "snapshot/snapshot.h"
#include "support/temp_dir.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

void SnapshotDirTest::SetUp()
{
    // Taken before the directory changes, since TearDown needs it to get back.
    startDir = fs::current_path().string();
    dir = makeTempDir("tamberlo-snap");
    ASSERT_FALSE(dir.empty());
    fs::current_path(dir);
    snapshotCounter = 0;
}

void SnapshotDirTest::TearDown()
{
    destroyOffscreenGL(gl);
    gl = nullptr;
    // Leave the directory before deleting it. The error_code overload keeps a failed removal from
    // throwing out of TearDown.
    fs::current_path(startDir);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

void SnapshotDirTest::showFrame(int width, int height, const std::vector<unsigned char>& frame)
{
    destroyOffscreenGL(gl);
    gl = createOffscreenGL(width, height);
    ASSERT_NE(gl, nullptr);
    std::vector<unsigned char> bottomFirst(frame.size());
    const std::size_t rowBytes = std::size_t(width) * 3;
    // glDrawPixels fills upwards from the raster position, so rows are reversed: with height 3,
    // row 0 is copied to row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(frame.begin() + std::ptrdiff_t(y * rowBytes), rowBytes,
                    bottomFirst.begin() + std::ptrdiff_t((height - 1 - y) * rowBytes));
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DITHER);
    // With both matrices at identity, (-1, -1) is the window's lower left corner.
    glRasterPos2f(-1.0f, -1.0f);
    // The default alignment of 4 would expect padding after rows such as 101 pixels, which take
    // 303 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomFirst.data());
    glFinish();
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

std::vector<std::string> SnapshotDirTest::entries(const std::string& path) const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no set order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

MirrorState viewport(int width, int height)
{
    MirrorState ms;
    ms.viewWidth = width;
    ms.viewHeight = height;
    return ms;
}

void saveSnapshotNow(const MirrorState& ms)
{
    writeSnapshot(ms);
    EXPECT_TRUE(finishSnapshots(60.0)) << "the snapshot was not saved within a minute";
}

std::vector<unsigned char> patternFrame(int width, int height)
{
    std::vector<unsigned char> frame;
    frame.reserve(std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            frame.push_back(static_cast<unsigned char>(x % 251));
            frame.push_back(static_cast<unsigned char>(y % 241));
            // Blue tells apart the repeats of red and green: x 300, y 250 gives 49, 9, 50.
            frame.push_back(static_cast<unsigned char>(x / 251 * 40 + y / 241 * 7 + 3));
        }
    }
    return frame;
}

std::vector<unsigned char> noiseFrame(int width, int height)
{
    std::vector<unsigned char> frame(std::size_t(width) * height * 3);
    // A xorshift generator must start from a nonzero state, as zero would stay zero. The fixed
    // start makes every call with one size return the same frame.
    unsigned state = 2463534242u;
    for (auto& byte : frame) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<unsigned char>(state >> 24);
    }
    return frame;
}

std::string firstDifference(const std::vector<unsigned char>& got,
                            const std::vector<unsigned char>& want, int width)
{
    // Checked first because mismatch is given no end for want.
    if (got.size() != want.size())
        return "size " + std::to_string(got.size()) + " instead of " + std::to_string(want.size());
    const auto at = std::mismatch(got.begin(), got.end(), want.begin());
    if (at.first == got.end())
        return "";
    // Byte 17 is in pixel 5, which at width 4 is x 1, row 1.
    const std::size_t pixel = std::size_t(at.first - got.begin()) / 3;
    return "first difference at x " + std::to_string(pixel % width) + ", row " +
           std::to_string(pixel / width) + " from the top";
}
