#include "platform/core/ProcessHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void ProcessHeap::shareOneArena() {
#if defined(__GLIBC__)
    ::mallopt(M_ARENA_MAX, 1);
#endif
}

void ProcessHeap::trim() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

ProcessHeap::Usage ProcessHeap::usage() {
    Usage usage;
#if defined(__GLIBC__)
    const struct mallinfo2 info = ::mallinfo2();
    usage.systemBytes = info.arena + info.hblkhd;
    usage.inUseBytes = info.uordblks + info.hblkhd;
#endif
    return usage;
}

}  // namespace platform
