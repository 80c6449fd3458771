#pragma once

#include <vector>

namespace engine {

class Object;

/// Holds references handed over by `Object::autorelease()` until `drain()`, which the
/// director calls at the end of every frame. One pool per process, frame-loop thread.
class AutoreleasePool {
public:
    static AutoreleasePool& current();

    void add(Object* object);
    /// Releases every held reference. Objects autoreleased while draining are kept for
    /// the next drain.
    void drain();
    [[nodiscard]] std::size_t size() const { return m_objects.size(); }

private:
    std::vector<Object*> m_objects;
    std::vector<Object*> m_draining;
};

}  // namespace engine
