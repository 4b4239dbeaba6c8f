#include "export/xls/XlsLargeBlock.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kestrane::xls {

namespace {
constexpr size_t kHugePage = kLargeBlockAlignment;

// The 16 bytes in front of every block hold how it was made, so freeing knows: the length of
// the mapping that starts one huge page before the block, or 0 for a block from the C heap,
// which then begins at `heap`.
struct Header {
    size_t mapped;
    void* heap;
};
constexpr size_t kHeaderSize = 16;
static_assert(sizeof(Header) <= kHeaderSize);

Header* headerOf(void* data) {
    return reinterpret_cast<Header*>(static_cast<char*>(data) - kHeaderSize);
}

// A block from the C heap; a large one starts on a huge-page boundary, with the huge page in
// front of it left unused but for the header.
void* allocateFromHeap(size_t bytes) {
    const size_t front = bytes >= kHugePage / 2 ? kHugePage : kHeaderSize;
    void* heap = std::malloc(bytes + front + (front == kHugePage ? kHugePage : 0));
    if (!heap)
        throw std::bad_alloc();
    const auto base = reinterpret_cast<std::uintptr_t>(heap);
    const std::uintptr_t data = (base + front + front - 1) / front * front;
    headerOf(reinterpret_cast<void*>(data))->mapped = 0;
    headerOf(reinterpret_cast<void*>(data))->heap = heap;
    return reinterpret_cast<void*>(data);
}
} // namespace

void* allocateLargeBlock(size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugePage / 2) {
        // Map one huge page more than needed, so an aligned start can be chosen and the header
        // kept in front of it; the unused ends are given back.
        const size_t body = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        const size_t length = body + 2 * kHugePage;
        void* raw =
            mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            throw std::bad_alloc();
        const auto base = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t data = (base + kHugePage) / kHugePage * kHugePage + kHugePage;
        const std::uintptr_t start = data - kHugePage; // its last bytes hold the header
        if (start > base)
            munmap(raw, start - base);
        const std::uintptr_t end = data + body;
        if (base + length > end)
            munmap(reinterpret_cast<void*>(end), base + length - end);
        madvise(reinterpret_cast<void*>(data), body, MADV_HUGEPAGE); // advice only
        headerOf(reinterpret_cast<void*>(data))->mapped = end - start;
        return reinterpret_cast<void*>(data);
    }
#endif
    return allocateFromHeap(bytes);
}

void freeLargeBlock(void* block) noexcept {
    if (!block)
        return;
    const Header* header = headerOf(block);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (header->mapped) {
        munmap(static_cast<char*>(block) - kHugePage, header->mapped);
        return;
    }
#endif
    std::free(header->heap);
}

} // namespace kestrane::xls
