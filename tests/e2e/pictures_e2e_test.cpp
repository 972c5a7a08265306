// The user's pictures in the real program: Down takes the next, bad files
// are passed over one line each, a large JPEG loads without a stall or much
// memory, and XScreenSaver's own image settings reach the display mode.
#include "images/jpeg_kinds.h"
#include "images/picture_fixtures.h"
#include "process_stats.h"
#include "unprivileged.h"
#include "waiting.h"
#include "x11_screen.h"
#include "on_test_display.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// After gtest, whose names Xlib's macros would take.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

namespace {

namespace fs = std::filesystem;

const Rgb kRed{230, 30, 30}, kGreen{30, 210, 40};
// The large pictures' tints, through noise.
const Rgb kMagenta{200, 40, 200}, kTeal{40, 190, 170};

// Share of the screen within `tolerance` of the colour in every channel.
double screenShare(X11Screen& screen, Rgb colour, int tolerance)
{
    int width = 0, height = 0;
    const std::vector<unsigned char> shot = screen.screenshot(&width, &height);
    if (shot.empty())
        return 0.0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < shot.size(); i += 3)
        count += std::abs(shot[i] - colour.r) <= tolerance && std::abs(shot[i + 1] - colour.g) <= tolerance &&
                 std::abs(shot[i + 2] - colour.b) <= tolerance;
    return static_cast<double>(count) / static_cast<double>(shot.size() / 3);
}

bool showsColour(X11Screen& screen, Rgb colour, int tolerance = 8)
{
    return screenShare(screen, colour, tolerance) >= 0.01;
}

// The swaps into a window, by the server's own clock (each damage event
// carries its time), so that a slow test does not blur them.
class SwapTimes {
public:
    explicit SwapTimes(Window window)
    {
        display_ = XOpenDisplay(nullptr);
        int error = 0;
        if (display_ != nullptr && XDamageQueryExtension(display_, &event_, &error)) {
            damage_ = XDamageCreate(display_, window, XDamageReportRawRectangles);
            XSync(display_, False);
        }
    }
    ~SwapTimes()
    {
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    // Takes in what came; times in seconds.
    const std::vector<double>& pump()
    {
        while (display_ != nullptr && XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != event_ + XDamageNotify)
                continue;
            const double t = reinterpret_cast<XDamageNotifyEvent&>(event).timestamp / 1000.0;
            // One frame may come in several rectangles.
            if (times_.empty() || t - times_.back() > 0.003)
                times_.push_back(t);
        }
        return times_;
    }
    // The intervals between swaps from index `first` on.
    std::vector<double> intervalsFrom(std::size_t first)
    {
        pump();
        std::vector<double> out;
        for (std::size_t i = std::max<std::size_t>(first, 1); i < times_.size(); ++i)
            out.push_back(times_[i] - times_[i - 1]);
        return out;
    }

private:
    Display* display_ = nullptr;
    Damage damage_ = 0;
    int event_ = 0;
    std::vector<double> times_;
};

double upperMedian(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double longest(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// Under the sanitizers every access and allocation costs many times its
// usual time and, beside the rest of the suite, the frames' own pace wanders
// by hundreds of milliseconds: there the intervals are printed, and the
// build for use bounds them.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAreIntervalsBounded = false;
#else
constexpr bool kAreIntervalsBounded = true;
#endif

// The longest a frame may take while a picture is made: as for snapshots,
// 2.5 times the usual interval or 100 ms, and no less than half as much
// again as the longest the machine itself gave in the calm seconds just
// before (a loaded machine's own hiccups are not the loader's).
double stallLimit(const std::vector<double>& calm)
{
    return std::max({2.5 * upperMedian(calm), 0.100, 1.5 * longest(calm)});
}

int linesNaming(const std::string& text, const std::string& name)
{
    int count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        count += line.find("'" + name + "'") != std::string::npos || line.find(name + "':") != std::string::npos;
    return count;
}

// A picture of `colour` through noise, compressed as a camera would: large
// in pixels and in bytes.
Bytes noisyJpeg(int width, int height, Rgb colour, unsigned seed)
{
    TestPicture p = onePicture(width, height, colour);
    unsigned v = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < p.rgb.size(); ++i) {
        v = v * 1103515245u + 12345u;
        const int noise = static_cast<int>((v >> 16) % 41) - 20;
        p.rgb[i] = static_cast<std::uint8_t>(std::clamp(p.rgb[i] + noise, 0, 255));
    }
    return jpegOf(p, 85);
}

// The program as that user, in its home: started, its window found.
class PicturesRun : public OnTestDisplay {
protected:
    void startProgram(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command = {home.program()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        pid = home.start(command, {}, "tamberlo.log");
        window = screen.waitForWindow("Tamberlo", kFirstPictureSeconds);
        ASSERT_NE(window, 0u) << home.text("tamberlo.log");
    }
    int quit()
    {
        screen.key(window, "Escape");
        const int code = reapWithin(pid, 30.0);
        pid = 0;
        return code;
    }
    void TearDown() override
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            reapWithin(pid, 5.0);
        }
    }
    std::string folder(const std::string& name)
    {
        const std::string path = home.path() + "/" + name;
        fs::create_directories(path);
        chmod(path.c_str(), 0755);
        return path;
    }

    UnprivilegedHome home;
    pid_t pid = 0;
    Window window = 0;
};

TEST_F(PicturesRun, DownTakesTheNextPicture)
{
    const std::string pictures = folder("pictures");
    ASSERT_TRUE(writeBytes(pictures + "/red.jpg", jpegOf(onePicture(640, 480, kRed))));
    ASSERT_TRUE(writeBytes(pictures + "/green.png", pngOf(onePicture(480, 640, kGreen))));
    startProgram({"--images", pictures, "--image-seconds", "3600", "--mirrored"});
    bool isRed = false;
    ASSERT_TRUE(waitUntil(kFirstPictureSeconds, [&] {
        isRed = showsColour(screen, kRed);
        return isRed || showsColour(screen, kGreen);
    })) << "neither picture shows\n" << home.text("tamberlo.log");
    for (int press = 0; press < 3; ++press) {
        screen.key(window, "Down");
        isRed = !isRed;
        const Rgb now = isRed ? kRed : kGreen, before = isRed ? kGreen : kRed;
        EXPECT_TRUE(waitUntil(30.0, [&] { return showsColour(screen, now) && !showsColour(screen, before, 20); }))
            << "Down " << press + 1 << " did not take the other picture";
    }
    EXPECT_EQ(quit(), 0);
    EXPECT_EQ(home.text("tamberlo.log"), "");
}

TEST_F(PicturesRun, ThePictureStaysAcrossF1InEitherRenderer)
{
    const std::string pictures = folder("pictures");
    ASSERT_TRUE(writeBytes(pictures + "/red.jpg", jpegOf(onePicture(640, 480, kRed))));
    for (const char* renderer : {"gl", "cpu"}) {
        SCOPED_TRACE(renderer);
        startProgram({"--images", pictures + "/red.jpg", "--mirrored", "--renderer", renderer});
        ASSERT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return showsColour(screen, kRed); }))
            << home.text("tamberlo.log");
        // A new window and kaleidoscope each way; the picture goes with them.
        for (int press = 0; press < 2; ++press) {
            window = screen.toggleFullScreen(window, 20.0);
            ASSERT_NE(window, 0u) << "F1 made no new window";
            pauseFor(1.0);
            EXPECT_TRUE(waitUntil(20.0, [&] { return showsColour(screen, kRed); }))
                << "the designed ornaments came back after F1 " << press + 1;
        }
        EXPECT_EQ(quit(), 0);
    }
}

TEST_F(PicturesRun, EachBadFileIsPassedOverWithALineAndTheGoodOneShows)
{
    const std::string pictures = folder("pictures");
    const Bytes good = jpegOf(onePicture(640, 480, kRed));
    const Bytes png = pngOf(onePicture(640, 480, kGreen));
    ASSERT_TRUE(writeBytes(pictures + "/good.jpg", good));
    const std::string text = "a shopping list, not a picture\n";
    const struct {
        const char* name;
        Bytes bytes;
        const char* reason;
    } bad[] = {
        {"not-a-picture.jpg", Bytes(text.begin(), text.end()), "not a JPEG or PNG picture"},
        {"truncated.jpg", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), "ends early"},
        {"truncated.png", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2)), "damaged PNG"},
        {"empty.png", {}, "an empty file"},
        {"cmyk.jpg", cmykJpeg(400, 304, false), "CMYK"},
        {"huge.png", pngClaiming(png, 100000, 100000), "larger than we read"},
        {"huge.jpg", jpegClaiming(good, 65500, 65500), "larger than we read"},
        {"unreadable.jpg", good, "cannot be read"},
    };
    for (const auto& b : bad)
        ASSERT_TRUE(writeBytes(pictures + "/" + b.name, b.bytes));
    // Root reads anything: the program runs as nobody here, and as the
    // test's own user it cannot read a file of mode 0 either.
    chmod((pictures + "/unreadable.jpg").c_str(), 0);
    fs::create_directory_symlink(".", pictures + "/loop");
    fs::create_symlink("ring2.jpg", pictures + "/ring1.jpg");
    fs::create_symlink("ring1.jpg", pictures + "/ring2.jpg");
    fs::create_directories(pictures + "/many");
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(writeBytes(pictures + "/many/note" + std::to_string(i) + ".txt", {'x'}));

    startProgram({"--images", pictures, "--mirrored"});
    ASSERT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return showsColour(screen, kRed); }))
        << "the good picture does not show\n" << home.text("tamberlo.log");
    SwapTimes swaps(window);
    pauseFor(2.0);
    const std::size_t calmFrom = swaps.pump().size();
    pauseFor(4.0);
    const std::vector<double> calm = swaps.intervalsFrom(calmFrom);
    const double usual = upperMedian(calm);
    // Down goes on through the rest of the first round: every bad file has
    // been tried, once, by the time the good one shows again.
    const std::size_t changeFrom = swaps.pump().size();
    screen.key(window, "Down");
    const std::vector<std::string> named = {"not-a-picture.jpg", "truncated.jpg", "truncated.png", "empty.png",
                                            "cmyk.jpg", "huge.png", "huge.jpg", "unreadable.jpg", "ring1.jpg",
                                            "ring2.jpg", "loop"};
    EXPECT_TRUE(waitUntil(30.0, [&] {
        const std::string log = home.text("tamberlo.log");
        return std::all_of(named.begin(), named.end(), [&](const std::string& n) { return linesNaming(log, n) > 0; });
    })) << home.text("tamberlo.log");
    screen.key(window, "Down");
    pauseFor(3.0);
    const double worst = longest(swaps.intervalsFrom(changeFrom));
    std::printf("frame interval: usual %.1f ms (longest calm %.1f ms), longest while the bad files were tried "
                "%.1f ms\n",
                usual * 1e3, longest(calm) * 1e3, worst * 1e3);
    EXPECT_GT(usual, 0.0) << "no frames seen";
    if (kAreIntervalsBounded) {
        EXPECT_LE(worst, stallLimit(calm));
    }
    EXPECT_TRUE(showsColour(screen, kRed));
    EXPECT_EQ(quit(), 0);

    const std::string log = home.text("tamberlo.log");
    for (const auto& b : bad) {
        EXPECT_EQ(linesNaming(log, b.name), 1) << b.name << "\n" << log;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            if (line.find(b.name) != std::string::npos) {
                EXPECT_NE(line.find(b.reason), std::string::npos) << line;
            }
        }
    }
    EXPECT_EQ(linesNaming(log, "ring1.jpg"), 1) << log;
    EXPECT_EQ(linesNaming(log, "ring2.jpg"), 1) << log;
    EXPECT_EQ(linesNaming(log, "loop"), 1) << log;
    EXPECT_NE(log.find("3000 files not named as JPEG or PNG pictures"), std::string::npos) << log;
    EXPECT_EQ(log.find("good.jpg"), std::string::npos) << log;
    EXPECT_EQ(log.find("no usable picture"), std::string::npos) << log;
}

TEST_F(PicturesRun, WithNothingUsableItSaysSoOnceAndShowsTheOrnaments)
{
    const std::string pictures = folder("nothing");
    ASSERT_TRUE(writeBytes(pictures + "/empty.jpg", {}));
    ASSERT_TRUE(writeBytes(pictures + "/small.png", pngOf(onePicture(40, 40, kRed))));
    for (const std::string& path : {pictures, home.path() + "/not-there"}) {
        SCOPED_TRACE(path);
        startProgram({"--images", path, "--mirrored"});
        EXPECT_TRUE(waitUntil(kFirstPictureSeconds, [&] {
            return home.text("tamberlo.log").find("no usable picture") != std::string::npos;
        })) << home.text("tamberlo.log");
        screen.key(window, "Down");
        pauseFor(2.0);
        // The designed ornaments: gold, enamel and stones, none of them red.
        EXPECT_FALSE(showsColour(screen, kRed));
        EXPECT_EQ(quit(), 0);
        const std::string log = home.text("tamberlo.log");
        std::size_t count = 0;
        for (std::size_t at = log.find("no usable picture"); at != std::string::npos;
             at = log.find("no usable picture", at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << log;
        std::remove((home.path() + "/tamberlo.log").c_str());
    }
}

TEST_F(PicturesRun, ALargeJpegChangesWithoutAStallOrMuchMemoryInEitherRenderer)
{
    const std::string pictures = folder("large");
    // 8000 x 6000, 48 megapixels each.
    ASSERT_TRUE(writeBytes(pictures + "/magenta.jpg", noisyJpeg(8000, 6000, kMagenta, 1)));
    ASSERT_TRUE(writeBytes(pictures + "/teal.jpg", noisyJpeg(8000, 6000, kTeal, 2)));
    for (const char* renderer : {"cpu", "gl"}) {
        SCOPED_TRACE(renderer);
        startProgram({"--images", pictures, "--mirrored", "--image-seconds", "3600", "--renderer", renderer});
        bool isMagenta = false;
        ASSERT_TRUE(waitUntil(kFirstPictureSeconds, [&] {
            isMagenta = showsColour(screen, kMagenta, 30);
            return isMagenta || showsColour(screen, kTeal, 30);
        })) << "neither picture shows\n" << home.text("tamberlo.log");
        SwapTimes swaps(window);
        pauseFor(2.0);
        const std::size_t calmFrom = swaps.pump().size();
        long before = 0;
        waitUntil(4.0, [&] {
            before = std::max(before, residentKib(pid));
            return false;
        });
        const std::vector<double> calm = swaps.intervalsFrom(calmFrom);
        const double usual = upperMedian(calm);

        const std::size_t changeFrom = swaps.pump().size();
        screen.key(window, "Down");
        const Rgb next = isMagenta ? kTeal : kMagenta;
        long largest = 0;
        int polls = 0;
        const bool changed = waitUntil(60.0, [&] {
            largest = std::max(largest, residentKib(pid));
            swaps.pump();
            // A screenshot now and then: it costs the server a frame's time.
            return ++polls % 20 == 0 && showsColour(screen, next, 30);
        });
        EXPECT_TRUE(changed) << "Down did not bring the other picture\n" << home.text("tamberlo.log");
        waitUntil(1.5, [&] {
            largest = std::max(largest, residentKib(pid));
            return false;
        });
        const std::vector<double> during = swaps.intervalsFrom(changeFrom);
        std::printf("%s: frame interval usual %.1f ms (longest calm %.1f ms), longest during the change %.1f ms over "
                    "%zu frames; resident %ld KiB before, at most %ld KiB during (+%.1f MB)\n",
                    renderer, usual * 1e3, longest(calm) * 1e3, longest(during) * 1e3, during.size(), before, largest,
                    (largest - before) / 1024.0);
        EXPECT_GT(usual, 0.0) << "no frames seen";
        if (kAreIntervalsBounded) {
            EXPECT_LE(longest(during), stallLimit(calm));
        }
        EXPECT_GT(before, 0);
        EXPECT_LE(largest - before, 100 * 1024) << "resident size grew by more than 100 MB";
        EXPECT_EQ(quit(), 0);
        EXPECT_EQ(home.text("tamberlo.log"), "");
    }
}

TEST_F(PicturesRun, XScreenSaversChosenImagesReachTheDisplayMode)
{
    ASSERT_EQ(std::system("command -v xscreensaver >/dev/null 2>&1"), 0) << "scripts/deps.sh test installs xscreensaver";
    const std::string pictures = folder("Pictures");
    ASSERT_TRUE(writeBytes(pictures + "/holiday.jpg", jpegOf(onePicture(800, 600, kGreen))));
    // As xscreensaver-settings writes them: "Choose random images" and its
    // folder, under the home as ~.
    const pid_t daemon =
        home.startXScreenSaver("--root --mirrored", "chooseRandomImages:\tTrue\nimageDirectory:\t~/Pictures\n");
    ASSERT_NE(daemon, 0) << home.text("xscreensaver.log");
    ASSERT_EQ(home.run({"xscreensaver-command", "-activate"}), 0);
    const std::vector<pid_t> modes = waitForDisplayModes(home, 1, 20.0);
    ASSERT_EQ(modes.size(), 1u) << home.text("xscreensaver.log");
    EXPECT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return showsColour(screen, kGreen); }))
        << "the display mode does not show the folder's picture\n" << home.text("xscreensaver.log");
    // --no-images turns it off: the ornaments.
    kill(daemon, SIGTERM);
    reapWithin(daemon, 20.0);
    waitUntil(10.0, [&] { return processesOf(home.program()).empty(); });
    const pid_t plain = home.startXScreenSaver("--root --mirrored --no-images",
                                               "chooseRandomImages:\tTrue\nimageDirectory:\t~/Pictures\n");
    ASSERT_NE(plain, 0) << home.text("xscreensaver.log");
    ASSERT_EQ(home.run({"xscreensaver-command", "-activate"}), 0);
    ASSERT_EQ(waitForDisplayModes(home, 1, 20.0).size(), 1u) << home.text("xscreensaver.log");
    pauseFor(8.0);
    EXPECT_FALSE(showsColour(screen, kGreen)) << "--no-images still shows the picture";
    kill(plain, SIGTERM);
    reapWithin(plain, 20.0);
}

}  // namespace
