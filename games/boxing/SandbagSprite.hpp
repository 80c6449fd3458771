#pragma once

#include <functional>

#include "engine/scene/Sprite.hpp"

/// Where a hit spark lands on a sandbag: its place in the sandbag's own space, its tilt in
/// degrees (clockwise) and its scale.
struct SparkPlacement {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scale = 1.0f;
};

/// A sandbag of the boxing station. It knows whether it is the one that is out (the scene
/// reads and writes that; visibility is set apart) and plays what a punch does to it: a
/// short squash and a spark at a random spot. A punch on a hidden sandbag plays both too,
/// unseen.
class SandbagSprite : public engine::Sprite {
public:
    /// A uniform integer from low to high, both included.
    using RandomDraw = std::function<int(int low, int high)>;

    static constexpr int kSparkZ = 3;
    static constexpr float kSquashScale = 1.2f;
    static constexpr float kSquashHalfSeconds = 0.1f;

    /// The sandbag showing `file`, or null when it cannot be made.
    static SandbagSprite* createWithFile(const char* file);

    void initSprite();

    void setIsShow(bool shown) { m_isShow = shown; }
    [[nodiscard]] bool getIsShow() const { return m_isShow; }

    /// Squashes to 1.2 and back over 0.2 s, starting again from the current scale when it
    /// is punched before the last squash has ended.
    void runReactionAnimation();
    /// Puts a new spark on the sandbag in place of the previous one.
    void addQuanTouAnimation();
    /// Removes every spark; called at each sandbag tick.
    void clearSparks();

    /// The newest spark, or null.
    [[nodiscard]] engine::Sprite* getSpark() const { return m_spark; }
    /// Where the draws are taken from (the game's random source unless a test sets one).
    void setRandomDraw(RandomDraw draw) { m_draw = std::move(draw); }

    /// The spot of a spark on a sandbag of content size w by h (whole units), from the
    /// draws in the order the game takes them: region, side, tilt, then the region's own.
    [[nodiscard]] static SparkPlacement placeSpark(int w, int h, const RandomDraw& draw);

private:
    bool m_isShow = true;
    engine::Sprite* m_spark = nullptr;  // a child of this sandbag, or null
    RandomDraw m_draw;
};
