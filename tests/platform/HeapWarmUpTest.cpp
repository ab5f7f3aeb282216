#include "platform/foundation/HeapWarmUp.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace {

unsigned char patternByte(std::size_t block, std::size_t index)
{
    return static_cast<unsigned char>(block * 31 + index * 7 + 1);
}

TEST(HeapWarmUpTest, WritesThePagesAheadAndKeepsWhatTheProgramWroteThereMeanwhile)
{
    const HeapWarmUp::Range range = HeapWarmUp::start(8 * 1024 * 1024);
    if (range.isEmpty())
        GTEST_SKIP() << "the heap here is not the C library's own";

    // Blocks taken and filled while the thread writes the same memory.
    std::vector<std::vector<unsigned char>> blocks;
    std::size_t inRange = 0;
    for (std::size_t b = 0; b < 120; ++b) {
        std::vector<unsigned char> block(1 + (b * 7919) % 30000);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = patternByte(b, i);
        const auto at = reinterpret_cast<std::uintptr_t>(block.data());
        inRange += at >= range.begin && at < range.end;
        blocks.push_back(std::move(block));
    }
    HeapWarmUp::wait();

    EXPECT_GT(inRange, 0u) << "no block came from the memory written ahead";
    for (std::size_t b = 0; b < blocks.size(); ++b)
        for (std::size_t i = 0; i < blocks[b].size(); ++i)
            ASSERT_EQ(blocks[b][i], patternByte(b, i)) << "block " << b << ", byte " << i;

    const std::size_t pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t pages = (range.end - range.begin + pageSize - 1) / pageSize;
    std::vector<unsigned char> resident(pages);
    ASSERT_EQ(mincore(reinterpret_cast<void*>(range.begin), range.end - range.begin, resident.data()), 0);
    std::size_t absent = 0;
    for (unsigned char page : resident)
        absent += (page & 1) == 0;
    EXPECT_EQ(absent, 0u) << "of " << pages << " pages";

    EXPECT_TRUE(HeapWarmUp::start(8 * 1024 * 1024).isEmpty()) << "started twice";
}

// The writes pay off only with a processor to spare beside the main thread and the start-up
// worker: judged from the processors the process may run on, not the machine's.
TEST(HeapWarmUpTest, PaysOnlyWithAThirdProcessor)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> usable;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            usable.push_back(cpu);
    EXPECT_EQ(HeapWarmUp::pays(), usable.size() >= 3);

    const struct {
        std::size_t processors;
        bool pays;
    } cases[] = {{1, false}, {2, false}, {3, true}, {4, true}};
    for (const auto& c : cases) {
        if (c.processors > usable.size())
            continue;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (std::size_t i = 0; i < c.processors; ++i)
            CPU_SET(usable[i], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(HeapWarmUp::pays(), c.pays) << c.processors << " processors";
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
}

} // namespace
