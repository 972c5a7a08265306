// Replaces the C library's allocator entry points and operator new for the
// whole process; each call is counted and handed on to glibc's own
// allocator. Calls from shared libraries come here too, since the
// executable's symbols come first in the dynamic lookup.
#include "bench/counting_allocator.h"

#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <map>
#include <new>
#include <string>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

// The executable's own text, found once: allocations called from it are ours.
extern "C" char __executable_start;
// The linker sets these two symbols at the ends of the executable's code; only their addresses
// mean anything. etext is the first address past the code, hence the strict comparison in note.
extern "C" char etext;

static std::atomic<std::uint64_t> allCount{0};
static std::atomic<std::uint64_t> ownCount{0};
// Plain integers suffice for the two per-thread counts: each thread has its own pair, starting at
// 0.
static thread_local std::uint64_t threadCount = 0;
static thread_local std::uint64_t ownThreadCount = 0;

static constexpr int kNbrNoted = 1 << 16;
static std::atomic<bool> isAttributing{false};
// Runs on past kNbrNoted when more calls come than noted can hold, so it must be clamped before it
// serves as a length.
static std::atomic<int> nbrNoted{0};
static void* noted[kNbrNoted];

// Runs inside malloc itself, so nothing here may allocate: that would enter malloc again without
// end. The counters order no other memory, so relaxed additions are enough. Only the immediate
// caller decides what is ours: a library function that allocates on our behalf carries the
// library's address and adds to allCount alone.
static inline void note(void* caller)
{
    allCount.fetch_add(1, std::memory_order_relaxed);
    ++threadCount;
    const char* address = static_cast<const char*>(caller);
    if (address >= &__executable_start && address < &etext) {
        ownCount.fetch_add(1, std::memory_order_relaxed);
        ++ownThreadCount;
    }
    if (isAttributing.load(std::memory_order_relaxed)) {
        // The atomic addition gives each caller a slot of its own, so two threads don't write the
        // same element.
        const int slot = nbrNoted.fetch_add(1, std::memory_order_relaxed);
        if (slot < kNbrNoted)
            noted[slot] = caller;
    }
}

// A macro, because the builtin must expand in the entry point itself; inside a helper it could
// yield an address in this file instead of the real caller's.
#define CALLER __builtin_extract_return_addr(__builtin_return_address(0))

extern "C" {

void* malloc(std::size_t size)
{
    note(CALLER);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    note(CALLER);
    return __libc_calloc(count, size);
}

// Counts as one allocation even when the block is resized in place.
void* realloc(void* block, std::size_t size)
{
    note(CALLER);
    return __libc_realloc(block, size);
}

void free(void* block)
{
    __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    note(CALLER);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    note(CALLER);
    return __libc_memalign(alignment, size);
}

// Failure is told by the return value, and *block is then left as it was. For the power of two
// test, 64 & 63 is 0 and passes, while 48 & 47 is 32 and gives EINVAL. A refused request has
// already been counted.
int posix_memalign(void** block, std::size_t alignment, std::size_t size)
{
    note(CALLER);
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *block = p;
    return 0;
}

void* valloc(std::size_t size)
{
    note(CALLER);
    return __libc_memalign(4096, size);
}

}  // extern "C"

// Goes straight to glibc, since a call to malloc would count the same request twice. Size 0
// becomes 1 because operator new must not answer it with null, which the callers take for failure.
static void* allocate(std::size_t size, void* caller)
{
    note(caller);
    void* p = __libc_malloc(size != 0 ? size : 1);
    return p;
}

static void* allocateAligned(std::size_t size, std::align_val_t alignment, void* caller)
{
    note(caller);
    return __libc_memalign(static_cast<std::size_t>(alignment), size != 0 ? size : 1);
}

void* operator new(std::size_t size)
{
    void* p = allocate(size, CALLER);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void* operator new[](std::size_t size)
{
    void* p = allocate(size, CALLER);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, CALLER); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, CALLER); }

void* operator new(std::size_t size, std::align_val_t alignment)
{
    void* p = allocateAligned(size, alignment, CALLER);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    void* p = allocateAligned(size, alignment, CALLER);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

// Every form ends in the same free, as glibc releases plain and aligned blocks alike; size and
// alignment aren't needed.
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { __libc_free(p); }

// The four values are read one after another, not as one snapshot. They only grow, so a caller
// takes the difference of two readings.
AllocationCount countAllocations()
{
    AllocationCount count;
    count.all = allCount.load(std::memory_order_relaxed);
    count.ours = ownCount.load(std::memory_order_relaxed);
    count.thisThread = threadCount;
    count.oursThisThread = ownThreadCount;
    return count;
}

void startAttribution()
{
    // Reset before the flag goes up, so that the first call noted lands in slot 0.
    nbrNoted.store(0);
    isAttributing.store(true);
}

void stopAttribution()
{
    isAttributing.store(false);
}

std::string describeAllocationCallers(const std::string& what)
{
    // Read once: the strings and the map below allocate too, and must not lengthen the loop if
    // attribution is still on.
    int n = nbrNoted.load();
    if (n > kNbrNoted)
        n = kNbrNoted;
    if (n == 0)
        return what + ": no allocation";
    std::map<std::string, int> byCaller;
    for (int i = 0; i < n; ++i) {
        Dl_info info;
        std::string where = "?";
        // dladdr returns 0 when no loaded object holds the address, which leaves "?". The symbol
        // name may be null even on success, and then the file name stands alone.
        if (dladdr(noted[i], &info) != 0) {
            where = info.dli_fname != nullptr ? info.dli_fname : "?";
            const std::size_t slash = where.rfind('/');
            if (slash != std::string::npos)
                where = where.substr(slash + 1);
            if (info.dli_sname != nullptr)
                where += std::string(" ") + info.dli_sname;
        }
        byCaller[where] += 1;
    }
    std::string text = what + ": " + std::to_string(n) + " allocations, by caller:";
    for (const auto& [where, count] : byCaller)
        text += "\n    " + std::to_string(count) + "  " + where;
    return text;
}
