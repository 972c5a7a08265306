#pragma once

#include <optional>
#include <string>

// Reads the registry as Wine keeps it on disk, apart from Wine itself:
// user.reg holds HKEY_CURRENT_USER, system.reg HKEY_LOCAL_MACHINE, in
// sections "[Software\\Tamberlo] <time>" of lines "name"=data. Wine writes
// them when its server ends (WinePrefix::endServer). Keys are relative to
// the file's root, with single backslashes ("Software\\Tamberlo" in C++);
// names and keys match without regard to case, as on Windows.

// Whether the key is there.
bool registryFileHasKey(const std::string& file, const std::string& key);

// A value: strings ("...", str(2):"...") unescaped to UTF-8, other data as
// written (dword:0000000c, hex:...). name "" is the default value (@).
std::optional<std::string> registryFileValue(const std::string& file, const std::string& key,
                                             const std::string& name);
