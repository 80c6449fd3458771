#pragma once

#include "engine/core/Geometry.hpp"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

/// The tapping hand that shows a child which control to press, until the game accepts
/// the first press. The sprite belongs to the layer it is added to; this keeps a plain
/// pointer and whether the hint has been dismissed, so dismissing happens only once.
class FT_TapHint {
public:
    /// Adds the hand ("shou1.png" of the UI-common folder) to `layer` at `position` and z,
    /// switching for ever between `firstFrame` and `secondFrame` (UI-common pictures) every
    /// `secondsPerFrame`. Returns the sprite so a game can move or mirror it.
    engine::Sprite* show(engine::Node* layer, engine::Vec2 position, int z, float secondsPerFrame,
                         const char* firstFrame = "shou2.png",
                         const char* secondFrame = "shou1.png");

    /// The first call stops the hand and hides it (it stays in its layer) and returns true;
    /// later calls do nothing and return false.
    bool dismiss();
    /// As dismiss(), but removes the hand from its layer and forgets it.
    bool dismissAndRemove();

    [[nodiscard]] engine::Sprite* sprite() const { return m_sprite; }
    [[nodiscard]] bool isDismissed() const { return m_dismissed; }

private:
    engine::Sprite* m_sprite = nullptr;  // child of the control layer, or null
    bool m_dismissed = false;
};
