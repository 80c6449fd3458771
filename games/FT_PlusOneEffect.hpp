#pragma once

#include "engine/core/Ref.hpp"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

/// The "+1" that rises over the figure when a stroke or a lift counts: the boxing folder's
/// plus sign with its digit 1 beside it, rising and fading out over 0.3 s. A new one
/// replaces the previous at once, so fast strokes never stack popups; the faded one stays,
/// transparent, until then.
class FT_PlusOneEffect {
public:
    /// Seconds the popup takes to rise and fade.
    static constexpr float kSeconds = 0.3f;
    /// z-order in the figure layer, above the figure.
    static constexpr int kZOrder = 7;

    /// Loads the popup's pictures now (from a scene's init): the first stroke's popup then
    /// costs its frame no picture load.
    static void preload();

    /// Removes the previous popup if it is still in a layer, then adds a new one to `layer`
    /// (laid out for 320 by 480) and starts it. Returns the new popup.
    engine::Sprite* show(engine::Node* layer);

    /// The newest popup, or null before the first.
    [[nodiscard]] engine::Sprite* sprite() const { return m_plus.get(); }

private:
    // Held so the check for a parent never reads a popup that something else removed.
    engine::Ref<engine::Sprite> m_plus;
};
