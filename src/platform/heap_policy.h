#pragma once

#include <cstdlib>  // defines __GLIBC__ on glibc
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kavra::platform {

// Blocks of this size and more are mapped on their own and handed back whole when freed:
// pictures, layers, faces and frames of a megabyte or more. Smaller ones stay in the heap,
// where blocks that come and go with every frame are reused without a mapping each time (at
// glibc's own 128 KiB a spinning table took a point or so more of a core).
inline constexpr int kOwnMappingFromBytes = 1024 * 1024;

// Keeps the process's memory flat over an evening of table visits. Each visit decodes and
// frees pictures, layers and frames of tens of kilobytes to megabytes. glibc maps a large block
// on its own at first, but each time one is freed it raises that threshold to the freed size
// (up to 32 MiB on 64 bits), and the one for giving back the top of the heap with it. After the
// first full-screen picture, every later one lands in the main heap instead, where the small
// objects that outlive a visit pin the freed space, and the resident size climbs visit after
// visit. A fixed threshold keeps those blocks apart, so freeing them returns their pages.
// Called first thing in main, before any large block is freed.
inline void keepLargeBlocksApart() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFromBytes);
#endif
}

}  // namespace kavra::platform
