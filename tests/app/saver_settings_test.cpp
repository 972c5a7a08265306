/*
 * Checks how the saver's settings travel to and from a store of named values, and what run options
 * they turn into. A map plays the store; readFrom and writeInto are the callbacks that reach it
 * through an untyped pointer. Most tests write chosen() into a fresh map, and some then overwrite
 * one entry before reading everything back. Each test owns its maps, so no state passes between
 * tests or rows.
 */
#include "app/saver_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Store = std::map<std::string, StoredValue>;

// The pointer must be the address of a Store, as the cast cannot check it. A name that is not in
// the map reads as a default StoredValue, so rows that store StoredValue() look to the reader just
// like a missing entry.
StoredValue readFrom(const char* name, void* store)
{
    const Store& values = *static_cast<Store*>(store);
    const auto found = values.find(name);
    return found == values.end() ? StoredValue() : found->second;
}

// Adds the name or replaces its value, and reports success each time.
bool writeInto(const char* name, const StoredValue& value, void* store)
{
    (*static_cast<Store*>(store))[name] = value;
    return true;
}

StoredValue number(std::uint32_t value)
{
    StoredValue stored;
    stored.kind = StoredValue::Kind::number;
    stored.number = value;
    return stored;
}

StoredValue text(const char* value)
{
    StoredValue stored;
    stored.kind = StoredValue::Kind::text;
    stored.text = value;
    return stored;
}

// Stands for a stored value that is neither a number nor text; only the kind is set.
StoredValue otherType()
{
    StoredValue stored;
    stored.kind = StoredValue::Kind::other;
    return stored;
}

// Each field here has to differ from its default, or the bad-value test could not tell a fallback
// from a value that was kept. A new setting needs a value here and a line in expectSame.
SaverSettings chosen()
{
    SaverSettings settings;
    settings.framesPerSecond = 40;
    settings.reflections = 9;
    settings.speedPercent = 250;
    settings.startsMirrored = true;
    settings.showsFrameRate = true;
    settings.renderer = RendererChoice::Cpu;
    // Backslashes and accented letters show that the path comes back byte for byte.
    settings.picturesFolder = "C:\\Users\\ren\\Pictures\\Été";
    return settings;
}

// The expectations are non-fatal, so one call reports every field that differs, each tagged with
// the caller's label.
void expectSame(const SaverSettings& got, const SaverSettings& want, const std::string& what)
{
    EXPECT_EQ(got.framesPerSecond, want.framesPerSecond) << what;
    EXPECT_EQ(got.reflections, want.reflections) << what;
    EXPECT_EQ(got.speedPercent, want.speedPercent) << what;
    EXPECT_EQ(got.startsMirrored, want.startsMirrored) << what;
    EXPECT_EQ(got.showsFrameRate, want.showsFrameRate) << what;
    EXPECT_EQ(got.renderer, want.renderer) << what;
    EXPECT_EQ(got.picturesFolder, want.picturesFolder) << what;
}

TEST(SaverSettings, NothingStoredReadsAsTheProgramWithoutOptions)
{
    Store empty;
    const SaverSettings settings = readSaverSettings(readFrom, &empty);
    expectSame(settings, SaverSettings(), "empty store");
    const RunOptions options = runOptionsFor(settings);
    const RunOptions plain;
    EXPECT_EQ(options.targetFps, plain.targetFps);
    EXPECT_EQ(options.reflections, plain.reflections);
    EXPECT_EQ(options.speed, plain.speed);
    EXPECT_EQ(options.startsMirrored, plain.startsMirrored);
    EXPECT_EQ(options.showFps, plain.showFps);
    EXPECT_EQ(options.renderer, plain.renderer);
    EXPECT_EQ(options.imagesPath, plain.imagesPath);
}

TEST(SaverSettings, WrittenSettingsReadBackAndMakeTheirRun)
{
    Store store;
    ASSERT_TRUE(writeSaverSettings(chosen(), writeInto, &store));
    // One entry for each of the seven fields expectSame compares; a further stored setting changes
    // this count.
    EXPECT_EQ(store.size(), 7u);
    const SaverSettings settings = readSaverSettings(readFrom, &store);
    expectSame(settings, chosen(), "written and read");
    const RunOptions options = runOptionsFor(settings);
    EXPECT_EQ(options.targetFps, 40);
    EXPECT_EQ(options.reflections, 9);
    // 250 percent becomes 2.5, which binary floating point holds exactly, so an exact comparison
    // works.
    EXPECT_EQ(options.speed, 2.5);
    EXPECT_TRUE(options.startsMirrored);
    EXPECT_TRUE(options.showFps);
    EXPECT_EQ(options.renderer, RendererChoice::Cpu);
    EXPECT_EQ(options.imagesPath, "C:\\Users\\ren\\Pictures\\Été");
}

// One bad value among good ones: that setting alone reads as its default.
TEST(SaverSettings, EachBadValueReadsAsItsDefaultAlone)
{
    // The numbers sit just outside the accepted ranges as well as far from them: 4 and 61 frames,
    // 3 and 61 reflections, 24 and 401 percent. A right-looking value of the wrong kind, such as
    // the text "40" for the frame rate, is bad too.
    const struct {
        const char* name;
        StoredValue value;
    } cases[] = {
        {kFramesPerSecondName, number(4)},
        {kFramesPerSecondName, number(61)},
        {kFramesPerSecondName, number(0)},
        {kFramesPerSecondName, number(0xFFFFFFFFu)},
        {kFramesPerSecondName, text("40")},
        {kFramesPerSecondName, otherType()},
        {kFramesPerSecondName, StoredValue()},
        {kReflectionsName, number(3)},
        {kReflectionsName, number(1)},
        {kReflectionsName, number(61)},
        {kReflectionsName, text("9")},
        {kReflectionsName, otherType()},
        {kReflectionsName, StoredValue()},
        {kSpeedName, number(24)},
        {kSpeedName, number(401)},
        {kSpeedName, number(0)},
        {kSpeedName, text("250")},
        {kSpeedName, otherType()},
        {kSpeedName, StoredValue()},
        {kStartsMirroredName, number(2)},
        {kStartsMirroredName, text("1")},
        {kStartsMirroredName, otherType()},
        {kStartsMirroredName, StoredValue()},
        {kShowsFrameRateName, number(0xFFFFFFFFu)},
        {kShowsFrameRateName, text("yes")},
        {kShowsFrameRateName, StoredValue()},
        {kRendererName, text("opengl")},
        {kRendererName, text("CPU")},
        {kRendererName, text("")},
        {kRendererName, number(2)},
        {kRendererName, StoredValue()},
        {kPicturesFolderName, number(1)},
        {kPicturesFolderName, otherType()},
        {kPicturesFolderName, StoredValue()},
    };
    for (const auto& c : cases) {
        Store store;
        ASSERT_TRUE(writeSaverSettings(chosen(), writeInto, &store));
        // Replaced after a full write, so the other six entries stay good and must survive the bad
        // one.
        store[c.name] = c.value;
        // Starts as the full set and has one field put back to its default. For the speed stored
        // as 401, the default speed is expected while the frame rate stays 40 and the reflections
        // 9.
        SaverSettings want = chosen();
        // A std::string makes the comparisons below compare characters, not pointers.
        const std::string name = c.name;
        if (name == kFramesPerSecondName)
            want.framesPerSecond = SaverSettings().framesPerSecond;
        else if (name == kReflectionsName)
            want.reflections = SaverSettings().reflections;
        else if (name == kSpeedName)
            want.speedPercent = SaverSettings().speedPercent;
        else if (name == kStartsMirroredName)
            want.startsMirrored = SaverSettings().startsMirrored;
        else if (name == kShowsFrameRateName)
            want.showsFrameRate = SaverSettings().showsFrameRate;
        else if (name == kRendererName)
            want.renderer = SaverSettings().renderer;
        else
            want.picturesFolder = SaverSettings().picturesFolder;
        // Several rows share a name, so the label adds the kind, number and text to tell them
        // apart.
        const std::string what = name + " " + std::to_string(static_cast<int>(c.value.kind)) + " " +
                                 std::to_string(c.value.number) + " '" + c.value.text + "'";
        expectSame(readSaverSettings(readFrom, &store), want, what);
    }
}

// Together with the bad values this pins the ranges: 5 to 60 frames, 25 to 400 percent, and 4 to
// 60 reflections. Zero reflections is also kept, though 1 and 3 are refused.
TEST(SaverSettings, EdgesOfTheRangesAreKept)
{
    const struct {
        const char* name;
        std::uint32_t number;
    } cases[] = {
        {kFramesPerSecondName, 5}, {kFramesPerSecondName, 60}, {kReflectionsName, 4},
        {kReflectionsName, 60},    {kReflectionsName, 0},      {kSpeedName, 25},
        {kSpeedName, 400},         {kSpeedName, 100},
    };
    for (const auto& c : cases) {
        Store store;
        ASSERT_TRUE(writeSaverSettings(chosen(), writeInto, &store));
        store[c.name] = number(c.number);
        const SaverSettings settings = readSaverSettings(readFrom, &store);
        const std::string name = c.name;
        // Any name other than the frame rate and the speed falls through to the reflections, so a
        // row for another setting needs its own branch here.
        const int got = name == kFramesPerSecondName ? settings.framesPerSecond
                        : name == kSpeedName         ? settings.speedPercent
                                                     : settings.reflections;
        EXPECT_EQ(got, static_cast<int>(c.number)) << c.name;
    }
}

}  // namespace
