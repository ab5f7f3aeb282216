#pragma once

#include <cstddef>
#include <cstdint>

// The first write to a page of memory costs a fault in the kernel, and on a virtual machine one
// fault costs about ten microseconds: the few megabytes of fresh heap the main thread fills before
// its first window cost it several milliseconds. A thread writes the free top of the heap ahead
// of it, one byte per page, each an atomic no-op, so a byte the main thread has meanwhile taken
// keeps what it wrote there.
class HeapWarmUp
{
public:
    struct Range {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        bool isEmpty() const { return begin >= end; }
    };

    // Once per process, as early as can be; it sets the heap policy it needs. Later calls do
    // nothing and return an empty range. Empty too where the heap is not the C library's growing
    // one (sanitizers, valgrind), and nothing is started then.
    static Range start(std::size_t bytes);
    // Returns once the pages are written: at once when nothing was started.
    static void wait();

    // Whether the writes pay off here: only on a processor of their own. With fewer than three
    // the thread takes the time of the main thread or of the start-up worker, and the first
    // window comes later than without it.
    static bool pays();
};
