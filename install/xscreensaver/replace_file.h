#pragma once

#include <string>
#include <sys/stat.h>

enum class Replaced { done, changedMeanwhile, failed };

// Puts `text` in place of the file `path` as it was when `before` was taken
// from it (nullptr: there was none), whole or not at all: it is written to a
// new file in the same folder, with the old one's mode and owner, and renamed
// over it, so that XScreenSaver never reads half a file. Where the file
// changed or appeared in the meantime, nothing is written; `error` tells a
// failure.
Replaced replaceFile(const std::string& path, const std::string& text, const struct stat* before, std::string& error);
