#pragma once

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

} // namespace HeapPolicy
