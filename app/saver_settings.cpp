/*
 * Moves the saver's settings between a store, SaverSettings and the RunOptions of a run. The store
 * is reached only through the read and write callbacks, which get the caller's store pointer back
 * unchanged, so nothing here depends on where the values are kept. Reading checks the numbers and
 * switches against their ranges; writing passes on what it is given without checking.
 */
#include "app/saver_settings.h"

// Writes to number only on success, so callers must test the result before using it.
static bool readNumber(ReadStoredValue read, void* store, const char* name, std::uint32_t* number)
{
    const StoredValue value = read(name, store);
    if (value.kind != StoredValue::Kind::number)
        return false;
    *number = value.number;
    return true;
}

// Switches are kept as 0 or 1; anything else was not written by us.
static void readSwitch(ReadStoredValue read, void* store, const char* name, bool* on)
{
    std::uint32_t number = 0;
    if (readNumber(read, store, name, &number) && number <= 1)
        *on = number == 1;
}

SaverSettings readSaverSettings(ReadStoredValue read, void* store)
{
    // Starts from the defaults; a value replaces its own field only after passing its checks, so
    // one bad entry does not spoil the others.
    SaverSettings settings;
    std::uint32_t number = 0;
    // The range is tested while the number is still unsigned: 0xFFFFFFFF is refused as too large
    // instead of turning negative in the cast.
    if (readNumber(read, store, kFramesPerSecondName, &number) && number >= kLowestTargetFps &&
        number <= kHighestTargetFps)
        settings.framesPerSecond = static_cast<int>(number);
    // 0 is valid apart from the range, while 1 to 3 are refused and leave the default.
    if (readNumber(read, store, kReflectionsName, &number) && (number == 0 || (number >= 4 && number <= 60)))
        settings.reflections = static_cast<int>(number);
    if (readNumber(read, store, kSpeedName, &number) && number >= kSlowestSpeedPercent &&
        number <= kFastestSpeedPercent)
        settings.speedPercent = static_cast<int>(number);
    readSwitch(read, store, kStartsMirroredName, &settings.startsMirrored);
    readSwitch(read, store, kShowsFrameRateName, &settings.showsFrameRate);
    const StoredValue renderer = read(kRendererName, store);
    if (renderer.kind == StoredValue::Kind::text)
        parseRendererChoice(renderer.text.c_str(), &settings.renderer);
    const StoredValue folder = read(kPicturesFolderName, store);
    if (folder.kind == StoredValue::Kind::text)
        settings.picturesFolder = folder.text;
    return settings;
}

static StoredValue number(std::uint32_t value)
{
    StoredValue stored;
    stored.kind = StoredValue::Kind::number;
    stored.number = value;
    return stored;
}

static StoredValue text(std::string value)
{
    StoredValue stored;
    stored.kind = StoredValue::Kind::text;
    stored.text = std::move(value);
    return stored;
}

bool writeSaverSettings(const SaverSettings& settings, WriteStoredValue write, void* store)
{
    // &= evaluates its right side even when isWritten is already false, so a failed write does not
    // stop the later ones; && would skip them.
    bool isWritten = write(kFramesPerSecondName, number(static_cast<std::uint32_t>(settings.framesPerSecond)), store);
    isWritten &= write(kReflectionsName, number(static_cast<std::uint32_t>(settings.reflections)), store);
    isWritten &= write(kSpeedName, number(static_cast<std::uint32_t>(settings.speedPercent)), store);
    isWritten &= write(kStartsMirroredName, number(settings.startsMirrored ? 1 : 0), store);
    isWritten &= write(kShowsFrameRateName, number(settings.showsFrameRate ? 1 : 0), store);
    isWritten &= write(kRendererName, text(rendererChoiceName(settings.renderer)), store);
    isWritten &= write(kPicturesFolderName, text(settings.picturesFolder), store);
    return isWritten;
}

const char* rendererChoiceName(RendererChoice choice)
{
    switch (choice) {
    case RendererChoice::Gl:
        return "gl";
    case RendererChoice::Cpu:
        return "cpu";
    case RendererChoice::Auto:
        break;
    }
    return "auto";
}

RunOptions runOptionsFor(const SaverSettings& settings)
{
    // Fields not set below keep their defaults. refusesImages stays false, so with an empty
    // picturesFolder saverPicturePath still asks userChosenImageFolder.
    RunOptions options;
    options.targetFps = settings.framesPerSecond;
    options.reflections = settings.reflections;
    // The divisor is a double to keep the fraction: 150 gives 1.5, where integer division would
    // give 1.
    options.speed = settings.speedPercent / 100.0;
    options.startsMirrored = settings.startsMirrored;
    options.showFps = settings.showsFrameRate;
    options.renderer = settings.renderer;
    options.imagesPath = settings.picturesFolder;
    return options;
}
