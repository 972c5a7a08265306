#pragma once

#include <cstddef>

enum class SaveResult {
    Saved,
    NameTaken,  // the name appeared while the file was written
    Failed,     // errno tells why
};

// Anything at all under that name counts, a dangling symbolic link included.
bool isNameTaken(const char* name);

// Creates name in the working directory holding exactly size bytes of data.
// The bytes go to a fresh temporary file beside it, which is moved into place
// only when complete and never over an existing name; on any failure the
// temporary file is removed again.
SaveResult saveNewFile(const char* name, const unsigned char* data, std::size_t size);
