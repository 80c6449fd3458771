/*
 * Objects count their own references and delete themselves at zero, with storage drawn from the
 * block pool. The live count is kept by the constructor and destructor, so it covers objects
 * however they were allocated.
 */
#include "engine/core/Object.hpp"

#include <atomic>
#include <cassert>

#include "engine/core/AutoreleasePool.hpp"
#include "engine/core/BlockAllocator.hpp"

namespace engine {

namespace {
// Relaxed order is enough because the number guards no other data.
std::atomic<std::int64_t> g_live{0};
}

void* Object::operator new(std::size_t size) { return poolAllocate(size); }

// The destructor is virtual, so size is that of the most derived type, matching what
// poolAllocate() was given.
void Object::operator delete(void* p, std::size_t size) noexcept { poolFree(p, size); }

void* Object::operator new(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
}

void Object::operator delete(void* p, std::size_t, std::align_val_t alignment) noexcept {
    ::operator delete(p, alignment);
}

Object::Object() { g_live.fetch_add(1, std::memory_order_relaxed); }

Object::~Object() { g_live.fetch_sub(1, std::memory_order_relaxed); }

void Object::retain() {
    assert(m_refCount > 0);
    ++m_refCount;
}

void Object::release() {
    assert(m_refCount > 0);
    if (--m_refCount == 0) {
        delete this;
    }
}

Object* Object::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

std::int64_t Object::liveObjects() { return g_live.load(std::memory_order_relaxed); }

}  // namespace engine
