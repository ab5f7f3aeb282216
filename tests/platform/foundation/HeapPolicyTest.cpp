#include "platform/foundation/HeapPolicy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

size_t pageSize()
{
    return size_t(sysconf(_SC_PAGESIZE));
}

// How many of the pages of [start, start + bytes) are in memory.
size_t residentPages(void* start, size_t bytes)
{
    std::vector<unsigned char> flags((bytes + pageSize() - 1) / pageSize());
    if (mincore(start, bytes, flags.data()) != 0)
        return size_t(-1);
    size_t resident = 0;
    for (unsigned char flag : flags)
        resident += flag & 1;
    return resident;
}

// The worker populates heap the main thread may already be writing: pages in use keep their
// bytes, the others come in as zeroes, and all of them are in memory after the one call.
TEST(HeapPolicyTest, PopulatingPutsEveryPageInMemoryAndKeepsWhatPagesInUseHold)
{
    const size_t page = pageSize();
    const size_t pages = 64;
    void* mapped = mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* bytes = static_cast<unsigned char*>(mapped);
    for (size_t i = 0; i < page; ++i)
        bytes[3 * page + i] = static_cast<unsigned char>(i * 7 + 1);
    ASSERT_EQ(residentPages(mapped, pages * page), 1u);

    // Begins and ends inside a page: only the whole pages between are asked for.
    ASSERT_TRUE(HeapPolicy::populate({bytes + 1, pages * page - 1}));
    EXPECT_EQ(residentPages(mapped, pages * page), pages - 1);
    for (size_t i = 0; i < page; ++i)
        ASSERT_EQ(bytes[3 * page + i], static_cast<unsigned char>(i * 7 + 1)) << "byte " << i;
    EXPECT_EQ(bytes[5 * page], 0);
    EXPECT_EQ(bytes[(pages - 1) * page - 1], 0);

    EXPECT_FALSE(HeapPolicy::populate({}));
    munmap(mapped, pages * page);
}

// What the start-up worker relies on: after the policy, the range given is the heap the next
// allocation of that size takes, and it stays the program's heap after the block is given back.
TEST(HeapPolicyTest, TheRangeAheadIsTheHeapTheNextAllocationTakes)
{
    HeapPolicy::keepFreedHeapForReuse();
    const size_t bytes = 2 * 1024 * 1024;
    const HeapPolicy::Range ahead = HeapPolicy::nextAllocations(bytes);
    ASSERT_NE(ahead.start, nullptr);
    EXPECT_EQ(ahead.size, bytes);
    EXPECT_LE(static_cast<char*>(ahead.start) + bytes, static_cast<char*>(sbrk(0)));
    EXPECT_TRUE(HeapPolicy::populate(ahead));

    void* next = std::malloc(bytes);
    EXPECT_EQ(next, ahead.start);
    std::free(next);
}

} // namespace
