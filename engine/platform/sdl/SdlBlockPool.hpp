#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

/// Blocks of one size made once and handed out and back without the heap: the nodes of
/// the renderer's tables, so adding an upload or a copy mid-scene allocates nothing. Past
/// its blocks, or for anything bigger than one, the heap takes over (slower to fill,
/// never a failure).
class SdlBlockPool {
public:
    SdlBlockPool(std::size_t blockSize, std::size_t blocks);
    SdlBlockPool(const SdlBlockPool&) = delete;
    SdlBlockPool& operator=(const SdlBlockPool&) = delete;

    [[nodiscard]] void* take(std::size_t size);
    void give(void* p);
    [[nodiscard]] bool owns(const void* p) const;

private:
    std::size_t m_blockSize;
    std::unique_ptr<std::byte[]> m_storage;
    std::size_t m_bytes;
    std::vector<void*> m_free;  // made with room for every block
};

/// A standard allocator drawing single objects (a table's nodes) from an SdlBlockPool.
template <class T>
struct SdlPoolAllocator {
    using value_type = T;
    SdlBlockPool* pool;

    explicit SdlPoolAllocator(SdlBlockPool* p) : pool(p) {}
    template <class U>
    SdlPoolAllocator(const SdlPoolAllocator<U>& other) : pool(other.pool) {}  // NOLINT

    T* allocate(std::size_t n) {
        if (n == 1) {
            if (void* p = pool->take(sizeof(T))) return static_cast<T*>(p);
        }
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) {
        if (pool->owns(p)) {
            pool->give(p);
        } else {
            std::allocator<T>().deallocate(p, n);
        }
    }
    template <class U>
    bool operator==(const SdlPoolAllocator<U>& other) const {
        return pool == other.pool;
    }
};

}  // namespace engine
