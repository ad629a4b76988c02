#pragma once
// How the C library's heap serves the program's start-up. A picture is read
// through a buffer of about its file's size, freed as soon as the picture is
// decoded. glibc hands blocks that large back to the system at once, so the
// next file's buffer and picture are faulted in and cleared by the kernel
// afresh, page by page: most of the start-up time of a large set. Kept in the
// heap, freed blocks are reused instead; once start-up is over, what the heap
// kept goes back to the system. Nothing to do where the C library does not
// work that way.
namespace platform {

// Before the set is read.
void KeepLargeBlocksInTheHeap();
// Once start-up is over.
void ReleaseStartUpHeap();

}  // namespace platform
