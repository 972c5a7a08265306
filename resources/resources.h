#pragma once

#include <cstdint>

// The images compiled into the executable, found by name. The bytes stay
// valid for the life of the process. False when no image has that name.
bool findResource(const char* name, const unsigned char** data, std::uint32_t* size);
