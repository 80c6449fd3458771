#pragma once

// Shared by the mini-game tests: reading what the HUD shows, and stepping a round to a
// frame counted from its start.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/Director.hpp"
#include "engine/scene/Node.hpp"
#include "support/SceneHarness.hpp"
#include "tests/toolkit/LabelText.hpp"

namespace test {

/// Text of the first digit label below `root` whose glyphs come from pictures starting
/// with `prefix` (e.g. "blackNum_" for the count-down timer, "scoreNum_" for the score).
inline std::string shownLabel(engine::Node* root, const std::string& prefix) {
    for (engine::Node* label : SceneHarness::findByClass(root, "FT_ImageLabelSprite")) {
        for (const engine::Node* glyph : label->getChildren()) {
            const std::string name = glyph->resourceName();
            if (name.substr(name.rfind('/') + 1).starts_with(prefix)) return labelText(label);
        }
    }
    return {};
}

/// Frames counted from a fixed frame: 0 is that frame itself.
class RoundClock {
public:
    explicit RoundClock(SceneHarness& h) : m_h(h) {}
    /// Marks the frame just run as frame 0.
    void markStart() { m_start = frames(); }
    /// Frames run since frame 0 (0 right after it).
    [[nodiscard]] int now() const { return static_cast<int>(frames() - m_start); }
    /// Runs frames until frame k has run.
    void runTo(int k) {
        ASSERT_LE(now(), k) << "frame " << k << " has already run";
        m_h.step(k - now());
    }

private:
    [[nodiscard]] static std::uint64_t frames() {
        return engine::Director::getInstance()->getTotalFrames();
    }
    SceneHarness& m_h;
    std::uint64_t m_start = 0;
};

}  // namespace test
