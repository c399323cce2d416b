#include "platform/thread_heap.h"

#include <cstdlib>
#include <vector>

namespace platform {

void reserveThreadHeap(std::size_t bytes) {
    // Blocks below the size malloc serves by mmap of their own come from the arena; given back
    // last-first, each joins the free top again. The arena keeps the address range writable.
    constexpr std::size_t kStep = 120 * 1024;
    std::vector<void*> blocks;
    blocks.reserve(bytes / kStep + 1);
    for (std::size_t taken = 0; taken < bytes; taken += kStep) {
        void* block = std::malloc(kStep);
        if (!block) break;
        blocks.push_back(block);
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
}

}  // namespace platform
