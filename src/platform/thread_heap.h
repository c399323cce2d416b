#pragma once
// A thread's own malloc arena grows a page at a time, each step an mprotect call that also holds up
// the page faults of every other thread. A worker that is about to build a large structure takes
// its room in a few large steps instead.
#include <cstddef>

namespace platform {

// Grows the calling thread's heap by about bytes and gives the room back to it, so that later
// allocations of this thread up to that size take no system call to grow it.
void reserveThreadHeap(std::size_t bytes);

}  // namespace platform
