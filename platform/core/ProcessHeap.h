#pragma once

#include <cstddef>

namespace platform {

// The C allocator's settings for the whole process, and what it holds from the system.
//
// glibc gives every thread that allocates its own heap ("arena"), up to eight per core, and
// malloc_trim never hands back the free memory at the top of those heaps. The workers decode
// media there (video frames, sounds, pictures, slides read from the packs), and glibc's
// threshold for mapping a large block on its own rises with the largest block freed (a whole
// screen's picture), so from then on each worker heap keeps tens of MB it freed; which pieces
// stay depends on the sizes decoded, so the resident size climbs with every new content played.
// With one heap for all threads, the freed memory goes back to the system once it is trimmed,
// whichever thread used it.
class ProcessHeap {
  public:
    // Threads that allocate for the first time after this call share the main heap; call it
    // before the workers start. Does nothing on another C library.
    static void shareOneArena();
    // Gives the free memory of the heaps (their top, and whole free pages inside them) back to
    // the system.
    static void trim();

    struct Usage {
        // What the heaps and the separately mapped blocks hold from the system.
        size_t systemBytes = 0;
        // What is allocated and not freed.
        size_t inUseBytes = 0;
    };
    // Zero on another C library.
    static Usage usage();
};

}  // namespace platform
