#include "platform/foundation/HeapPolicy.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#if defined(__linux__) && __has_include(<sys/mman.h>) && __has_include(<unistd.h>)
#include <sys/mman.h>
#include <unistd.h>
#define QUENVAR_HAS_POPULATE 1
// Linux 5.14; older headers lack the name.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
#endif

#include <cstdint>
#include <cstdlib>

namespace HeapPolicy {

void keepFreedHeapForReuse()
{
#if defined(M_TRIM_THRESHOLD) && defined(M_TOP_PAD) && defined(M_MMAP_THRESHOLD)
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
#endif
}

Range nextAllocations(size_t bytes)
{
#ifdef QUENVAR_HAS_POPULATE
    void* block = std::malloc(bytes);
    if (!block)
        return {};
    std::free(block);
    // Still below the program break: not a block mapped by itself (and unmapped by the free), nor
    // heap the free gave back to the system. Memory nobody holds is never populated.
    if (static_cast<char*>(block) + bytes > static_cast<char*>(sbrk(0)))
        return {};
    return {block, bytes};
#else
    (void)bytes;
    return {};
#endif
}

bool populate(const Range& range)
{
#ifdef QUENVAR_HAS_POPULATE
    const long page = sysconf(_SC_PAGESIZE);
    if (!range.start || page <= 0)
        return false;
    const uintptr_t mask = uintptr_t(page) - 1;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(range.start) + mask) & ~mask;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(range.start) + range.size) & ~mask;
    return end > first && madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) == 0;
#else
    (void)range;
    return false;
#endif
}

} // namespace HeapPolicy
