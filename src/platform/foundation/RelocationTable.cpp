#include "platform/foundation/RelocationTable.h"

#if __has_include(<link.h>) && __has_include(<sys/mman.h>)
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#define QUENVAR_HAS_PROGRAM_HEADERS 1
#endif

#include <cstdint>

namespace {

#ifdef QUENVAR_HAS_PROGRAM_HEADERS
struct Table {
    uintptr_t start = 0;
    size_t size = 0;
};

bool inReadOnlySegment(const dl_phdr_info& info, uintptr_t start, uintptr_t end)
{
    bool readOnly = false;
    for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info.dlpi_phdr[i];
        const uintptr_t from = info.dlpi_addr + segment.p_vaddr;
        const uintptr_t to = from + segment.p_memsz;
        const bool overlaps = start < to && from < end;
        // Pages written since they were mapped (what the loader filled in) would be lost: only
        // a segment nobody writes is given back.
        if (overlaps && (segment.p_type == PT_GNU_RELRO || (segment.p_type == PT_LOAD && (segment.p_flags & PF_W))))
            return false;
        if (segment.p_type == PT_LOAD && from <= start && end <= to)
            readOnly = true;
    }
    return readOnly;
}

int findRelocationsInProgram(dl_phdr_info* info, size_t, void* found)
{
    // The program itself is listed first; the libraries it loads follow.
    const ElfW(Dyn)* dynamic = nullptr;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
    if (!dynamic)
        return 1;
    uintptr_t at = 0;
    size_t size = 0;
    for (; dynamic->d_tag != DT_NULL; ++dynamic) {
        if (dynamic->d_tag == DT_RELA)
            at = dynamic->d_un.d_ptr;
        else if (dynamic->d_tag == DT_RELASZ)
            size = dynamic->d_un.d_val;
    }
    if (at == 0 || size == 0)
        return 1;
    // Some loaders turn the entry into an address as they start the program, others leave it an
    // offset from where the program is loaded.
    const uintptr_t start = at >= info->dlpi_addr ? at : info->dlpi_addr + at;
    if (inReadOnlySegment(*info, start, start + size))
        *static_cast<Table*>(found) = {start, size};
    return 1;
}
#endif

} // namespace

size_t RelocationTable::release()
{
#ifdef QUENVAR_HAS_PROGRAM_HEADERS
    Table table;
    dl_iterate_phdr(&findRelocationsInProgram, &table);
    const long page = sysconf(_SC_PAGESIZE);
    if (table.size == 0 || page <= 0)
        return 0;
    // Whole pages only: the pages at either end are shared with what lies beside the table.
    const uintptr_t mask = uintptr_t(page) - 1;
    const uintptr_t first = (table.start + mask) & ~mask;
    const uintptr_t end = (table.start + table.size) & ~mask;
    if (end <= first || madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED) != 0)
        return 0;
    return end - first;
#else
    return 0;
#endif
}
