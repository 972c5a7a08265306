#pragma once

#include <cstdint>
#include <string>

// Every heap allocation of the process, counted: the C library's allocator
// (malloc and its kin, whoever calls it: our code, Mesa, libpng, libjpeg)
// and operator new. Linked into a benchmark, it replaces both for the whole
// program.
struct AllocationCount {
    std::uint64_t all = 0;         // every thread
    std::uint64_t thisThread = 0;  // the thread that asks
    std::uint64_t ours = 0;        // called from this executable's own code
    std::uint64_t oursThisThread = 0;  // of those, on the thread that asks
};

AllocationCount countAllocations();

// While attribution runs, each allocation also notes its caller (the first
// 65536); describeAllocationCallers groups them by object file and
// function afterwards.
void startAttribution();
void stopAttribution();
std::string describeAllocationCallers(const std::string& what);
