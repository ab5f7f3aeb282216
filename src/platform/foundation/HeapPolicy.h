#pragma once

#include <cstddef>

// How the C library's heap gives memory back to the system. By default it returns the top of the
// heap as soon as a few hundred kilobytes lie free there, and maps each block of over 128 KB (a
// picture) by itself and unmaps it when freed. Reading thousands of measurements or drawing a
// screen of pictures then faults the same memory back in page by page, which costs more than the
// reading or drawing itself. Call once at start-up, before the first big allocation.
namespace HeapPolicy {

// Keeps up to 64 MB of freed heap for reuse, takes blocks of up to 16 MB from the heap too, and
// grows the heap 16 MB at a time. The resident size stays near its peak instead of shrinking
// after each big read.
void keepFreedHeapForReuse();

struct Range {
    void* start = nullptr;
    size_t size = 0;
};

// The heap the main thread's next allocations take, `bytes` long: a block that size, taken and
// given back at once, so the heap has grown over it and holds it free at its top. Main thread,
// after keepFreedHeapForReuse. Empty when the block did not come from the heap, or the heap gave
// it back to the system on its free (the default policy does both for a large block).
Range nextAllocations(size_t bytes);

// Puts every whole page of `range` in memory in one call, as zeroed pages where none was yet;
// pages already there keep what they hold. Safe on any thread while others use the range: a
// worker can spare the main thread one page fault per page of heap it goes on to use. False
// where the system cannot do it.
bool populate(const Range& range);

} // namespace HeapPolicy
