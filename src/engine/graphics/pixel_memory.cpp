// Memory for pictures: large blocks mapped from the system, small ones from the heap.
#include "engine/graphics/pixel_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/sanitizers.h"

namespace engine {
namespace {

// Below this a block lives in the heap. Above it, the heap would keep the pages of a released
// picture for the next allocation of any size, and the pages of a screen-sized picture that
// lies between live blocks never go back at all: a game that opens one full-screen menu after
// another would grow by each of them.
// Under the address sanitizer every block stays in the heap, where it watches the bytes past
// a picture's end that a faulty blitter would touch.
constexpr size_t kMappedFrom = base::kUnderLeakChecker ? SIZE_MAX : 64 * 1024;
constexpr size_t kHeapAlign = 64;

size_t PageRounded(size_t bytes) {
    static const size_t page = [] {
        const long size = sysconf(_SC_PAGESIZE);
        return size > 0 ? static_cast<size_t>(size) : size_t{4096};
    }();
    return (bytes + page - 1) / page * page;
}

}  // namespace

void* AllocatePixelMemory(size_t bytes) {
    if (bytes == 0) return nullptr;
    if (bytes >= kMappedFrom) {
        // Fresh anonymous pages read as zero and take memory only when first written.
        void* block = mmap(nullptr, PageRounded(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return block == MAP_FAILED ? nullptr : block;
    }
    const size_t rounded = (bytes + kHeapAlign - 1) / kHeapAlign * kHeapAlign;
    void* block = std::aligned_alloc(kHeapAlign, rounded);
    if (block != nullptr) std::memset(block, 0, rounded);
    return block;
}

void FreePixelMemory(void* block, size_t bytes) {
    if (block == nullptr) return;
    if (bytes >= kMappedFrom) {
        munmap(block, PageRounded(bytes));
        return;
    }
    std::free(block);
}

}  // namespace engine
