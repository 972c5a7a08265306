/*
 * Writes the bytes to a randomly named temporary file, closes it and only then renames it without
 * replacing, carrying the first failure's errno past the clean-up to the caller.
 */
#include "snapshot/snapshot_file.h"

#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <random>

// A 63-character name grows by 22 (two dots, 16 hex digits, ".tmp") to 85, or 86 with the
// terminator.
static constexpr int kTempNameSize = 96;

bool isNameTaken(const char* name)
{
    return platformIsNameTaken(name);
}

// The name is drawn at random, so that leftovers of a crashed run, or the
// temporary files of other runs writing beside us, are passed over however
// many there are.
static PlatformFile* createTemp(char (&temp)[kTempNameSize], const char* name)
{
    static thread_local std::mt19937_64 draw{std::random_device{}()};
    for (;;) {
        std::snprintf(temp, sizeof temp, ".%s.%016llx.tmp", name, static_cast<unsigned long long>(draw()));
        bool isTaken = false;
        PlatformFile* file = platformCreateNewFile(temp, &isTaken);
        // Only a taken name earns another draw; any other failure returns null at once, or the
        // loop might never end.
        if (file != nullptr || !isTaken)
            return file;
    }
}

SaveResult saveNewFile(const char* name, const unsigned char* data, std::size_t size)
{
    char temp[kTempNameSize];
    PlatformFile* file = createTemp(temp, name);
    if (file == nullptr)
        return SaveResult::Failed;
    bool isComplete = platformWriteFile(file, data, size);
    int error = errno;
    // The file is closed even after a failed write, but then the write's error is the one kept.
    if (!platformCloseFile(file) && isComplete) {
        isComplete = false;
        error = errno;
    }
    SaveResult result = SaveResult::Failed;
    if (isComplete) {
        const RenameResult renamed = platformRenameNoReplace(temp, name);
        error = errno;
        result = renamed == RenameResult::Renamed    ? SaveResult::Saved
                 : renamed == RenameResult::NameTaken ? SaveResult::NameTaken
                                                      : SaveResult::Failed;
    }
    if (result != SaveResult::Saved) {
        platformRemoveFile(temp);
        errno = error;
    }
    return result;
}
