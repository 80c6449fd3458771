#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace engine {

/// Base of every reference-counted engine object. A new object starts with a count of 1
/// owned by its creator; `autorelease()` hands that reference to the current pool, which
/// drops it at the end of the frame. Frame-loop thread only.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Engine objects live in the shared block allocator: a node or action made and dropped
    /// every tap reuses a block instead of reaching the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    /// An over-aligned object (none so far) comes from the heap, and goes back there.
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* p, std::size_t size, std::align_val_t alignment) noexcept;

    /// Adds one reference.
    void retain();
    /// Drops one reference; the object is deleted when the count reaches 0.
    void release();
    /// Drops one reference at the end of the current frame (pool drain). Returns this.
    Object* autorelease();

    [[nodiscard]] std::uint32_t retainCount() const { return m_refCount; }
    /// Objects alive in the process (for soak tests and leak checks).
    [[nodiscard]] static std::int64_t liveObjects();

private:
    std::uint32_t m_refCount = 1;
};

}  // namespace engine
