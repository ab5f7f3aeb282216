#pragma once

// How the C library's heap gives memory back to the system. By default it returns the top of the
// heap as soon as a few hundred kilobytes lie free there, so reading thousands of measurements
// frees megabytes that the next read faults back in page by page; that costs more than the
// reading itself. Call once at start-up, before the first big allocation.
namespace HeapPolicy {

// Keeps up to 64 MB of freed heap for reuse, and grows the heap 16 MB at a time. The resident
// size stays near its peak instead of shrinking after each big read.
void keepFreedHeapForReuse();

} // namespace HeapPolicy
