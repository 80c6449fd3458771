#include "engine/core/AutoreleasePool.hpp"

#include "engine/core/Object.hpp"

namespace engine {

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Object* object) { m_objects.push_back(object); }

void AutoreleasePool::drain() {
    // Swap first: a destructor may autorelease again, and that must land in the next drain.
    m_draining.swap(m_objects);
    for (Object* o : m_draining) {
        o->release();
    }
    m_draining.clear();
}

}  // namespace engine
