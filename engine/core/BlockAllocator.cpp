/*
 * Hands out blocks from one free list per size class. allocate() rounds the size up to a class and
 * pops that list's head, cutting a new chunk when the list is empty; free() finds the list again
 * from the size alone, so a different size could file the block under the wrong class. Freed
 * blocks stay in their class, and chunks go back to the heap only in the destructor. One mutex
 * guards the lists, the chunks and the count.
 */
#include "engine/core/BlockAllocator.hpp"

#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef FT_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define FT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define FT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define FT_POISON(p, n) ((void)(p), (void)(n))
#define FT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

// A smaller chunk could yield no blocks, leaving allocate() a null list head to read.
static_assert(BlockAllocator::kChunkSize >= BlockAllocator::kMaxBlockSize);

// Room for 64 chunks, 1 MiB of blocks, before this list itself has to grow.
BlockAllocator::BlockAllocator() { m_chunks.reserve(64); }

BlockAllocator::~BlockAllocator() {
    for (void* chunk : m_chunks) {
        // The heap must get the chunk back readable, whatever blocks in it are still poisoned.
        FT_UNPOISON(chunk, kChunkSize);
        ::operator delete (chunk, std::align_val_t{kAlignment});
    }
}

std::size_t BlockAllocator::classOf(std::size_t size) {
    // By 16-byte steps: every class size is a multiple of 16.
    static constexpr auto kClassOfStep = [] {
        std::array<std::uint8_t, kMaxBlockSize / 16 + 1> table{};
        std::size_t c = 0;
        for (std::size_t step = 0; step < table.size(); ++step) {
            while (kSizes[c] < step * 16) ++c;
            table[step] = static_cast<std::uint8_t>(c);
        }
        return table;
    }();
    // Rounds up to a step, then looks up its class: 130 bytes give step 9 (144 bytes), whose first
    // fitting class is 160.
    return kClassOfStep[(size + 15) / 16];
}

void* BlockAllocator::allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kMaxBlockSize) {
        void* p = ::operator new (size, std::align_val_t{kAlignment});
        std::lock_guard lock(m_mutex);
        ++m_inUse;
        return p;
    }
    const std::size_t c = classOf(size);
    std::lock_guard lock(m_mutex);
    if (!m_free[c]) {
        // A new chunk, cut into blocks of this class and threaded onto its free list.
        auto* chunk =
            static_cast<unsigned char*>(::operator new (kChunkSize, std::align_val_t{kAlignment}));
        m_chunks.push_back(chunk);
        const std::size_t blockSize = kSizes[c];
        const std::size_t count = kChunkSize / blockSize;
        Block* head = nullptr;
        // Back to front, so the list starts at the lowest address. For 768-byte blocks, 21 fit and
        // the last 256 bytes stay unused.
        for (std::size_t i = count; i-- > 0;) {
            auto* b = reinterpret_cast<Block*>(chunk + i * blockSize);
            b->next = head;
            head = b;
        }
        // Only after the links are written, since they live inside the blocks being poisoned.
        FT_POISON(chunk, kChunkSize);
        m_free[c] = head;
    }
    Block* b = m_free[c];
    // Must come before reading the link stored in the block.
    FT_UNPOISON(b, kSizes[c]);
    m_free[c] = b->next;
    ++m_inUse;
    return b;
}

void BlockAllocator::free(void* block, std::size_t size) {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kMaxBlockSize) {
        ::operator delete (block, std::align_val_t{kAlignment});
        std::lock_guard lock(m_mutex);
        --m_inUse;
        return;
    }
    const std::size_t c = classOf(size);
    std::lock_guard lock(m_mutex);
    auto* b = static_cast<Block*>(block);
    b->next = m_free[c];
    m_free[c] = b;
    FT_POISON(b, kSizes[c]);
    --m_inUse;
}

std::size_t BlockAllocator::reservedBytes() const {
    std::lock_guard lock(m_mutex);
    return m_chunks.size() * kChunkSize;
}

std::size_t BlockAllocator::blocksInUse() const {
    std::lock_guard lock(m_mutex);
    return m_inUse;
}

BlockAllocator& BlockAllocator::shared() {
    // Never destroyed: static destructors that release the last engine objects (caches,
    // singletons) still give their blocks back to it.
    alignas(BlockAllocator) static unsigned char storage[sizeof(BlockAllocator)];
    static BlockAllocator* allocator = new (storage) BlockAllocator();
    return *allocator;
}

void* poolAllocate(std::size_t size) {
    if constexpr (BlockAllocator::kPooling) {
        return BlockAllocator::shared().allocate(size);
    } else {
        return ::operator new(size == 0 ? 1 : size);
    }
}

void poolFree(void* block, std::size_t size) {
    if constexpr (BlockAllocator::kPooling) {
        BlockAllocator::shared().free(block, size);
    } else {
        ::operator delete(block);
    }
}

}  // namespace engine
