#include "process/Memory.h"

#include <malloc.h>

namespace Platform::Memory {

namespace {
// Above this a block is its own mapping: every image, canvas cache and PNG buffer of a capture.
constexpr int kMapThreshold = 1024 * 1024;
// The main thread, the grab thread and the workers share these instead of one arena each.
constexpr int kArenas = 2;
} // namespace

void tuneAllocator()
{
    // Setting the threshold also turns its adaptive growth off.
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    mallopt(M_ARENA_MAX, kArenas);
}

void giveBack()
{
    malloc_trim(0);
}

} // namespace Platform::Memory
