/*
 * Fixes the allocator's mmap threshold, or does nothing where M_MMAP_THRESHOLD is undefined.
 */
#include "platform/memory_allocator.h"

#include <malloc.h>

void returnLargeBlocksToTheSystem() {
#ifdef M_MMAP_THRESHOLD
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingBytes));
#endif
}
