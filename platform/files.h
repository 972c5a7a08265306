#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Files named in UTF-8, relative to the working directory or not. On
// failure errno tells why.
struct PlatformFile;

// Anything at all under that name counts, a dangling symbolic link included.
// Other errors (no search permission, say) count as free, left for the
// creation to report.
bool platformIsNameTaken(const char* name);

// Creates the file for writing, only where nothing has the name: neither an
// existing file nor a planted link is opened. Null on failure, with
// isTaken telling whether the name was the reason.
PlatformFile* platformCreateNewFile(const char* name, bool* isTaken);

// All size bytes, or false.
bool platformWriteFile(PlatformFile* file, const unsigned char* data, std::size_t size);

// False when writes still pending failed (a full disk on a network share
// says so only here); the file is closed either way.
bool platformCloseFile(PlatformFile* file);

enum class RenameResult { Renamed, NameTaken, Failed };

// Gives the file from the name to, never over anything that has it.
RenameResult platformRenameNoReplace(const char* from, const char* to);

void platformRemoveFile(const char* name);

// std::fopen with a UTF-8 name: Windows' own takes names in the ANSI code
// page, which cannot name every file.
std::FILE* platformOpenFile(const char* name, const char* mode);

// The program's arguments after its name, as UTF-8: on Windows from the
// wide command line, as main's are in the ANSI code page.
std::vector<std::string> platformArguments(int argc, char** argv);
