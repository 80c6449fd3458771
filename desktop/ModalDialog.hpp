#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/input/Touch.hpp"
#include "engine/platform/sdl/InputSink.hpp"

namespace engine {
class Node;
}

/// A dialog the desktop host draws in the game's own window, above the running scene. While
/// one is open the runner holds the game's frames (as a system box held the whole loop) and
/// hands it every touch and key instead of the game.
class ModalDialog {
public:
    virtual ~ModalDialog() = default;
    /// What is drawn above the scene, in canvas units; the dialog owns it.
    [[nodiscard]] virtual engine::Node* node() const = 0;
    /// A touch in canvas units (origin bottom-left, y up).
    virtual void touch(engine::TouchPhase phase, engine::Vec2 canvasPoint) = 0;
    /// The back key (Escape).
    virtual void back() = 0;
    virtual void key(engine::DialogKey key) = 0;
    /// Answered: the runner closes it after the frame and acts on nothing else of it.
    [[nodiscard]] virtual bool finished() const = 0;
};
