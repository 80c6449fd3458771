#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/core/Object.hpp"

namespace engine {

/// One finger (or the mouse) on the canvas; locations in design units, origin bottom-left.
class Touch : public Object {
public:
    Touch(int id, Vec2 location)
        : m_id(id), m_location(location), m_previous(location), m_start(location) {}

    [[nodiscard]] int getID() const { return m_id; }
    [[nodiscard]] Vec2 getLocation() const { return m_location; }
    [[nodiscard]] Vec2 getPreviousLocation() const { return m_previous; }
    [[nodiscard]] Vec2 getStartLocation() const { return m_start; }
    void moveTo(Vec2 location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Vec2 m_location;
    Vec2 m_previous;
    Vec2 m_start;
};

/// Passed along with touches; carries nothing.
class Event {};

}  // namespace engine
