// Heap allocations on the frame thread while a rope-skipping round is played with jump
// taps: once the game has run through a round, the next round's play (taps, jumps, trips,
// the score and the clock changing) must not reach the heap at all. Drawing is left out
// (the renderer is the platform's); everything else of a frame is counted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/BlockAllocator.hpp"
#include "engine/core/Director.hpp"
#include "flow/FT_MapScene.hpp"
#include "games/rope_skipping/FT_RopeSkippingScene.hpp"
#include "support/HeapCount.hpp"
#include "support/SceneHarness.hpp"

using test::SceneHarness;

namespace {

FT_RopeSkippingScene* ropeOf(engine::Node* root) {
    auto found = SceneHarness::findByClass(root, "FT_RopeSkippingScene");
    return found.empty() ? nullptr : static_cast<FT_RopeSkippingScene*>(found.front());
}

bool stepUntil(SceneHarness& h, int limit, const auto& done) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        h.step();
    }
    return false;
}

struct PlayCount {
    int frames = 0;
    int jumps = 0;
    std::vector<std::pair<int, long long>> allocating;  // play frame, allocations
};

/// From the map: the reminder, the countdown, then the play with a jump tapped every 74
/// frames, counted frame by frame until the game-over panel comes; then back to the map.
PlayCount playRound(SceneHarness& h) {
    PlayCount count;
    h.tapImage("anniu2.png");
    EXPECT_TRUE(stepUntil(
        h, 120, [&] { return !SceneHarness::findByImage(h.running(), "next1.png").empty(); }));
    h.step(15);
    h.tapImage("next1.png");
    FT_RopeSkippingScene* rope = nullptr;
    EXPECT_TRUE(stepUntil(h, 400, [&] {
        rope = ropeOf(h.running());
        return rope && rope->getPhase() == FT_RopeSkippingScene::Phase::Playing;
    }));
    if (!rope) return count;
    h.step(5);  // past the countdown's last frames

    // The jump button's spot is found before counting: the lookup itself allocates.
    const auto buttons = SceneHarness::findByImage(h.running(), "jump1.png");
    EXPECT_FALSE(buttons.empty());
    if (buttons.empty()) return count;
    const engine::Vec2 jump = SceneHarness::centreOf(buttons.front());
    engine::Renderer* renderer = h.director()->renderer();
    h.director()->setRenderer(nullptr);
    bool down = false;
    for (int frame = 0; frame < 2400; ++frame) {
        if (!SceneHarness::findByClass(h.running(), "FT_GameOver").empty()) break;
        // A tap: down on one frame, up on the next, every 74 frames (one rope turn).
        if (down) {
            h.director()->queueTouch(engine::TouchPhase::Ended, 0, jump);
            down = false;
        } else if (frame % 74 == 58) {
            h.director()->queueTouch(engine::TouchPhase::Began, 0, jump);
            down = true;
            ++count.jumps;
        }
        long long n = 0;
        {
            HeapCount heap;
            h.step();
            n = heap.allocations();
        }
        if (n > 0) count.allocating.emplace_back(frame, n);
        ++count.frames;
    }
    h.director()->setRenderer(renderer);

    EXPECT_TRUE(stepUntil(
        h, 200, [&] { return !SceneHarness::findByImage(h.running(), "ok1.png").empty(); }));
    h.step(90);
    h.tapImage("ok1.png");
    for (int tries = 0; tries < 40; ++tries) {
        h.step(30);
        if (!SceneHarness::findByClass(h.running(), "FT_MapScene").empty()) break;
        if (!SceneHarness::findByImage(h.running(), "done1.png").empty()) h.tapImage("done1.png");
    }
    h.step(30);
    return count;
}

TEST(RoundAllocations, ASecondRoundPlayedWithTapsAllocatesNothingOnTheFrameThread) {
    if (!engine::BlockAllocator::kPooling || !HeapCount::available()) {
        GTEST_SKIP() << "blocks come from the heap in this build";
    }
    SceneHarness h(480, 800);
    h.run(FT_MapScene::scene());
    h.step(40);
    const PlayCount first = playRound(h);
    ASSERT_GT(first.frames, 1000) << "the round was played";
    ASSERT_FALSE(SceneHarness::findByClass(h.running(), "FT_MapScene").empty());
    const PlayCount second = playRound(h);
    ASSERT_GT(second.frames, 1000);
    EXPECT_GT(second.jumps, 10);
    std::string where;
    for (const auto& [frame, n] : second.allocating) {
        where += " frame " + std::to_string(frame) + ": " + std::to_string(n) + ";";
    }
    EXPECT_TRUE(second.allocating.empty()) << "allocating play frames:" << where;
}

}  // namespace
