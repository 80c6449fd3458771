#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/BlockAllocator.hpp"

namespace engine {

/// A standard-library allocator over the shared block allocator, for the lists and texts
/// inside engine objects: a node's children, an action's parts, a sprite's picture name.
/// Stateless, so containers using it swap and move like ordinary ones.
template <class T>
class PoolAllocator {
public:
    static_assert(alignof(T) <= BlockAllocator::kAlignment);
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] T* allocate(std::size_t n) {
        return static_cast<T*>(poolAllocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { poolFree(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using PoolVector = std::vector<T, PoolAllocator<T>>;
using PoolString = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;

}  // namespace engine
