#pragma once

#include "app/frame_renderer.h"
#include "app/run_options.h"

#include <cstdint>
#include <string>

// What the screen saver's settings dialog sets, kept per user. The defaults
// are the program as it runs without options.
struct SaverSettings {
    int framesPerSecond = 24;   // kLowestTargetFps to kHighestTargetFps
    int reflections = 0;        // 0: they change by themselves; else 4 to 60, held
    int speedPercent = 100;     // the scene's speed in hundredths: 25 to 400
    bool startsMirrored = false;
    bool showsFrameRate = false;
    RendererChoice renderer = RendererChoice::Auto;
    std::string picturesFolder; // UTF-8; empty: the designed ornaments
};

// A value as the store holds it: a number (a DWORD), text, nothing under
// that name, or something of another type.
struct StoredValue {
    enum class Kind { missing, number, text, other };
    Kind kind = Kind::missing;
    std::uint32_t number = 0;
    std::string text;  // UTF-8
};

// Bounds of speedPercent: --speed's, in hundredths.
constexpr int kSlowestSpeedPercent = 25;
constexpr int kFastestSpeedPercent = 400;

// The names the settings are kept under.
constexpr const char* kFramesPerSecondName = "FramesPerSecond";
constexpr const char* kReflectionsName = "Reflections";
constexpr const char* kSpeedName = "SpeedPercent";
constexpr const char* kStartsMirroredName = "StartMirrored";
constexpr const char* kShowsFrameRateName = "ShowFrameRate";
constexpr const char* kRendererName = "Renderer";
constexpr const char* kPicturesFolderName = "PicturesFolder";

// The settings from what the store holds; each value that is missing, of
// the wrong type or out of its range reads as its default alone.
using ReadStoredValue = StoredValue (*)(const char* name, void* store);
SaverSettings readSaverSettings(ReadStoredValue read, void* store);

// Every setting into the store; false when one of them could not be written.
using WriteStoredValue = bool (*)(const char* name, const StoredValue& value, void* store);
bool writeSaverSettings(const SaverSettings& settings, WriteStoredValue write, void* store);

// "auto", "gl", "cpu", as the store and the command line spell them.
const char* rendererChoiceName(RendererChoice choice);

// The run the settings ask for.
RunOptions runOptionsFor(const SaverSettings& settings);
