// The user's pictures in the real tamberlo-render, on its stepped clock:
// the sprites take a picture's colour, and a folder's pictures come in turn.
#include "images/picture_fixtures.h"
#include "snapshot/png_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string tool() { return std::getenv("TAMBERLO_RENDER"); }

const Rgb kRed{230, 30, 30}, kGreen{30, 210, 40}, kYellow{235, 220, 30};

// Share of the frame's pixels within a few steps of the colour.
double shareOf(const PngFile& frame, Rgb colour)
{
    if (!frame.isRead || frame.rgb.empty())
        return -1.0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < frame.rgb.size(); i += 3)
        count += std::abs(frame.rgb[i] - colour.r) <= 6 && std::abs(frame.rgb[i + 1] - colour.g) <= 6 &&
                 std::abs(frame.rgb[i + 2] - colour.b) <= 6;
    return static_cast<double>(count) / static_cast<double>(frame.rgb.size() / 3);
}

class RenderPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tamberlo-pictures-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        if (std::system(("rm -rf '" + dir + "'").c_str()) != 0) {
        }
    }

    // The frame at `seconds` of seed 5's run with the pictures of `images`.
    PngFile frameAt(double seconds, const std::string& images, const std::string& extra = "")
    {
        const std::string out = dir + "/frame_" + std::to_string(frames++) + ".png";
        char time[32];
        std::snprintf(time, sizeof time, "%.3f", seconds);
        const std::string command = "'" + tool() + "' --seed 5 --size 480x270 --time " + time + " --images '" +
                                    images + "' " + extra + " '" + out + "' >/dev/null 2>>'" + dir + "/stderr'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return readPng(out);
    }

    // The largest share of each colour over half a second's frames from `seconds`.
    std::vector<double> largestShares(double seconds, const std::string& images, const std::string& extra,
                                      const std::vector<Rgb>& colours)
    {
        const std::string out = dir + "/seq_" + std::to_string(frames++) + "_%02d.png";
        char time[32];
        std::snprintf(time, sizeof time, "%.3f", seconds);
        const std::string command = "'" + tool() + "' --seed 5 --size 480x270 --frames 12 --time " + time +
                                    " --images '" + images + "' " + extra + " '" + out + "' >/dev/null 2>>'" + dir +
                                    "/stderr'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::vector<double> largest(colours.size(), 0.0);
        for (int k = 0; k < 12; ++k) {
            char name[64];
            std::snprintf(name, sizeof name, "_%02d.png", k);
            const PngFile frame = readPng(out.substr(0, out.size() - 9) + name);
            for (std::size_t c = 0; c < colours.size(); ++c)
                largest[c] = std::max(largest[c], shareOf(frame, colours[c]));
        }
        return largest;
    }

    std::string dir;
    int frames = 0;
};

TEST_F(RenderPictures, APictureOfOneColourMakesTheSpritesThatColour)
{
    ASSERT_TRUE(writeBytes(dir + "/red.jpg", jpegOf(onePicture(640, 480, kRed))));
    ASSERT_TRUE(writeBytes(dir + "/green.png", pngOf(onePicture(480, 640, kGreen))));
    for (const char* renderer : {"gl", "cpu"})
        for (const double seconds : {6.0, 30.0}) {  // fly-through, then mirrored
            const std::string what = std::string(renderer) + " at " + std::to_string(seconds) + " s";
            const std::string options = std::string("--renderer ") + renderer;
            const double red = shareOf(frameAt(seconds, dir + "/red.jpg", options), kRed);
            const double green = shareOf(frameAt(seconds, dir + "/green.png", options), kGreen);
            std::printf("%s: red picture %.1f %% red, green picture %.1f %% green\n", what.c_str(), 100 * red,
                        100 * green);
            EXPECT_GE(red, 0.03) << what;
            EXPECT_GE(green, 0.03) << what;
            // The designed ornaments have neither colour anywhere.
            const std::string designed = dir + "/designed.png";
            ASSERT_EQ(std::system(("'" + tool() + "' --seed 5 --size 480x270 --time " + std::to_string(seconds) +
                                   " " + options + " '" + designed + "' >/dev/null")
                                      .c_str()),
                      0);
            EXPECT_LT(shareOf(readPng(designed), kRed), 0.001) << what;
            EXPECT_LT(shareOf(readPng(designed), kGreen), 0.001) << what;
        }
}

TEST_F(RenderPictures, AFolderShowsEachPictureInTurnWithoutRepeats)
{
    // Apart from the frames written, which are PNGs too.
    const std::string pictures = dir + "/pictures";
    ASSERT_EQ(std::system(("mkdir -p '" + pictures + "/sub'").c_str()), 0);
    ASSERT_TRUE(writeBytes(pictures + "/a.jpg", jpegOf(onePicture(640, 480, kRed))));
    ASSERT_TRUE(writeBytes(pictures + "/sub/b.png", pngOf(onePicture(640, 480, kGreen))));
    ASSERT_TRUE(writeBytes(pictures + "/c.jpeg", jpegOf(onePicture(480, 640, kYellow))));
    // A change every 5 s: the first picture from the start, the second from
    // about 5 s, the third from about 10 s, each faded in over a second.
    std::vector<int> shown;
    for (const double seconds : {3.5, 8.5, 13.5, 18.5}) {
        // The designed ornaments and the backdrop have none of the three
        // colours; far off in the fly-through, the sprites are small.
        const std::vector<double> shares = largestShares(seconds, pictures, "--image-seconds 5", {kRed, kGreen, kYellow});
        std::string listed;
        int which = 0;
        for (int c = 0; c < 3; ++c) {
            listed += " " + std::to_string(shares[c]);
            if (shares[c] > shares[which])
                which = c;
        }
        ASSERT_GE(shares[which], 0.001) << "no picture's colour at " << seconds << " s:" << listed;
        for (int c = 0; c < 3; ++c) {
            if (c != which) {
                EXPECT_LE(shares[c], shares[which] / 20) << "two pictures at once at " << seconds << " s:" << listed;
            }
        }
        shown.push_back(which);
    }
    // All three in the first round, and the next round does not begin with the last.
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[1], shown[2]);
    EXPECT_NE(shown[0], shown[2]);
    EXPECT_NE(shown[3], shown[2]);
}

}  // namespace
