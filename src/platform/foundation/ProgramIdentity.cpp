#include "platform/foundation/ProgramIdentity.h"

#include <cstring>

#if __has_include(<link.h>)
#include <elf.h>
#include <link.h>
#define QUENVAR_HAS_PROGRAM_HEADERS 1
#endif

namespace {

#ifdef QUENVAR_HAS_PROGRAM_HEADERS
constexpr size_t alignedToFour(size_t n)
{
    return (n + 3) & ~size_t(3);
}

// The GNU build identifier among the notes of one loaded segment.
QByteArray buildIdInNotes(const char* notes, size_t size)
{
    size_t at = 0;
    while (size - at >= sizeof(ElfW(Nhdr))) {
        ElfW(Nhdr) header;
        memcpy(&header, notes + at, sizeof header);
        const size_t name = at + sizeof header;
        const size_t description = name + alignedToFour(header.n_namesz);
        const size_t next = description + alignedToFour(header.n_descsz);
        if (next > size || next <= at)
            break;
        if (header.n_type == NT_GNU_BUILD_ID && header.n_namesz == 4 && memcmp(notes + name, "GNU", 4) == 0)
            return QByteArray(notes + description, qsizetype(header.n_descsz));
        at = next;
    }
    return {};
}

int findInProgram(dl_phdr_info* info, size_t, void* found)
{
    // The program itself is listed first; the libraries it loads follow.
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE)
            continue;
        const auto* notes = reinterpret_cast<const char*>(info->dlpi_addr + segment.p_vaddr);
        *static_cast<QByteArray*>(found) = buildIdInNotes(notes, segment.p_memsz);
        if (!static_cast<QByteArray*>(found)->isEmpty())
            break;
    }
    return 1;
}
#endif

} // namespace

QByteArray ProgramIdentity::buildId()
{
    static const QByteArray id = [] {
        QByteArray found;
#ifdef QUENVAR_HAS_PROGRAM_HEADERS
        dl_iterate_phdr(&findInProgram, &found);
#endif
        return found.toHex();
    }();
    return id;
}
