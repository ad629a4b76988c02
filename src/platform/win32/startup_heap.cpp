#include "platform/startup_heap.h"

namespace platform {

// The Windows heap keeps and reuses large freed blocks of its own accord.
void KeepLargeBlocksInTheHeap() {}
void ReleaseStartUpHeap() {}

}  // namespace platform
