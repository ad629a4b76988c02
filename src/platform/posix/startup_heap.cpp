/*
 * Keeps freed blocks below 32 MiB in glibc's heap until 64 MiB lie free at its top or malloc_trim
 * runs.
 */
#include "platform/startup_heap.h"

#include <malloc.h>

namespace platform {

void KeepLargeBlocksInTheHeap() {
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);  // glibc's largest
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

void ReleaseStartUpHeap() { malloc_trim(0); }

}  // namespace platform
