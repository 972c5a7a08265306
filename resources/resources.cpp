// Placeholder until the embedded images land.
#include "resources/resources.h"

bool findResource(const char*, const unsigned char**, std::uint32_t*)
{
    return false;
}
