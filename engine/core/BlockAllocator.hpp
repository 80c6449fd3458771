#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

// Under AddressSanitizer the engine's blocks come from the heap (see kPooling).
#if defined(__SANITIZE_ADDRESS__)
#define FT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FT_ADDRESS_SANITIZER 1
#endif
#endif

namespace engine {

/// Small blocks out of size classes with free lists, carved from chunks the allocator
/// keeps until it is destroyed. Engine objects and the containers inside them come from
/// the shared one, so once a game has run through its scenes, creating and destroying
/// nodes, actions and their lists reuses blocks instead of reaching the heap. Blocks above
/// kMaxBlockSize come from the heap. Every block is aligned for any scalar (16 bytes).
/// Thread-safe; the memory it holds is the peak of what was in use at once, rounded up to
/// whole chunks, and is reported by `reservedBytes()`.
class BlockAllocator {
public:
    static constexpr std::size_t kMaxBlockSize = 1024;
    static constexpr std::size_t kChunkSize = 16 * 1024;
    static constexpr std::size_t kAlignment = 16;

    BlockAllocator();
    ~BlockAllocator();
    BlockAllocator(const BlockAllocator&) = delete;
    BlockAllocator& operator=(const BlockAllocator&) = delete;

    /// A block of at least `size` bytes; never null (throws std::bad_alloc like new).
    [[nodiscard]] void* allocate(std::size_t size);
    /// Gives back a block from `allocate` with the same `size`; null is ignored.
    void free(void* block, std::size_t size);

    /// Bytes of the chunks held (what the blocks in use and the free lists live in).
    [[nodiscard]] std::size_t reservedBytes() const;
    /// Blocks handed out and not given back, the heap-served ones included.
    [[nodiscard]] std::size_t blocksInUse() const;

    /// The allocator engine objects and their containers share; it lives to the end of the
    /// process, so objects destroyed by static destructors can still give their blocks back.
    static BlockAllocator& shared();
    /// False in sanitizer builds: there every object and container takes its memory from
    /// the heap directly, so the sanitizer sees each lifetime (a block reused at once would
    /// hide a use after free).
#ifdef FT_ADDRESS_SANITIZER
    static constexpr bool kPooling = false;
#else
    static constexpr bool kPooling = true;
#endif

private:
    struct Block {
        Block* next;
    };
    static constexpr std::array<std::size_t, 19> kSizes = {
        16, 32, 48, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 640, 768, 1024};
    static std::size_t classOf(std::size_t size);

    mutable std::mutex m_mutex;
    std::array<Block*, kSizes.size()> m_free{};
    std::vector<void*> m_chunks;
    std::size_t m_inUse = 0;
};

/// A block from the shared allocator, or from the heap when pooling is off or the block is
/// large. Give it back with `poolFree` and the same size.
[[nodiscard]] void* poolAllocate(std::size_t size);
void poolFree(void* block, std::size_t size);

}  // namespace engine
