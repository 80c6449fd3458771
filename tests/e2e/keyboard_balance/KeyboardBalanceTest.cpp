// A child with only a keyboard, at the yoga station's worst: every drift is the largest,
// 1 degree a frame, to a side drawn at random every second. The player is a bot that sees
// only the man on screen, a reaction time late, and steers only with the arrow keys: SDL
// key events through the desktop input, whose tilt reaches the scene as accelerometer
// samples, one a frame, as in the window.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>
#include <string>

#include "engine/platform/sdl/DirectorInputSink.hpp"
#include "engine/platform/sdl/SdlInput.hpp"
#include "engine/scene/Sprite.hpp"
#include "games/yoga/FT_YogaScene.hpp"
#include "support/SceneHarness.hpp"

namespace {

using test::SceneHarness;

constexpr int kThirtySeconds = 1800;

SDL_Event arrow(bool down, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    return e;
}

/// Holds the arrow against where the man is heading, judged from what it saw `reaction`
/// frames ago: his lean and how fast it changed. Lets go when he is heading upright.
class ReactivePlayer {
public:
    explicit ReactivePlayer(int reactionFrames) : m_reaction(reactionFrames) {}

    /// The man's lean on screen this frame; returns the side to hold: -1 left, 0, 1 right.
    int see(float lean) {
        m_seen.push_back(lean);
        const std::size_t back = static_cast<std::size_t>(m_reaction) + kSpeedFrames;
        if (m_seen.size() <= back) return 0;
        while (m_seen.size() > back + 1) m_seen.pop_front();
        const float then = m_seen.front();
        const float seen = m_seen[kSpeedFrames];
        const float speed = (seen - then) / kSpeedFrames;  // degrees per frame
        const float heading = seen + kLookAhead * speed;
        if (heading > kDeadBand) return -1;
        if (heading < -kDeadBand) return 1;
        return 0;
    }

private:
    static constexpr std::size_t kSpeedFrames = 3;
    static constexpr float kLookAhead = 15.0f;  // frames
    static constexpr float kDeadBand = 6.0f;    // degrees
    int m_reaction;
    std::deque<float> m_seen;
};

struct Case {
    const char* name;
    unsigned seed;  // the sides of the drifts; 0: every drift turns the other way
    int reaction;   // frames
};

class KeyboardBalance : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        h.run(FT_YogaScene::scene());
        h.step();
        game = dynamic_cast<FT_YogaScene*>(
            SceneHarness::findByClass(h.running(), "FT_YogaScene").at(0));
        const unsigned seed = GetParam().seed;
        sides.seed(seed);
        const float first = seed == 0 ? 1.0f : nextSide();
        game->setDrift(first);
        game->setDriftSource([this, seed, last = first]() mutable {
            last = seed == 0 ? -last : nextSide();
            return last;
        });
        for (int i = 0; i < 300 && game->getPhase() == FT_YogaScene::Phase::Waiting; ++i) frame();
        ASSERT_EQ(game->getPhase(), FT_YogaScene::Phase::Balancing);
    }

    float nextSide() { return std::bernoulli_distribution(0.5)(sides) ? 1.0f : -1.0f; }

    /// One frame: the keys as they are now give this frame's sample.
    void frame() {
        input.deliverTilt(0);
        h.step();
    }

    void hold(int side) {
        if (side == held) return;
        if (held != 0) input.handle(arrow(false, held < 0 ? SDLK_LEFT : SDLK_RIGHT), 480, 800);
        if (side != 0) input.handle(arrow(true, side < 0 ? SDLK_LEFT : SDLK_RIGHT), 480, 800);
        held = side;
    }

    SceneHarness h{480, 800};
    engine::DirectorInputSink sink;
    engine::SdlInput input{sink, [](float x, float y) { return engine::Vec2{x, y}; }};
    FT_YogaScene* game = nullptr;
    std::mt19937 sides;
    int held = 0;
};

TEST_P(KeyboardBalance, AReactivePlayerStaysUpThirtySecondsAtTheLargestDrift) {
    ReactivePlayer player(GetParam().reaction);
    float steepest = 0.0f;
    int presses = 0;
    while (game->getRoundTimer() < kThirtySeconds &&
           game->getPhase() == FT_YogaScene::Phase::Balancing) {
        const int side = player.see(game->getMan()->getRotation());
        presses += side != 0 && side != held;
        hold(side);
        frame();
        ASSERT_EQ(std::abs(game->getDrift()), 1.0f);
        steepest = std::max(steepest, std::abs(game->getAngle()));
    }
    EXPECT_EQ(game->getPhase(), FT_YogaScene::Phase::Balancing)
        << "fell after " << game->getRoundTimer() << " frames";
    EXPECT_EQ(game->getRoundTimer(), kThirtySeconds);
    EXPECT_GT(presses, 10) << "steered by the keys, not by luck";
    RecordProperty("steepest_lean", std::to_string(steepest));
}

INSTANTIATE_TEST_SUITE_P(Drifts, KeyboardBalance,
                         ::testing::Values(Case{"turning every second", 0, 18},
                                           Case{"random sides a", 11, 18},
                                           Case{"random sides b", 2027, 18},
                                           Case{"random sides c", 90210, 18},
                                           Case{"slower child", 11, 24}),
                         [](const auto& param) {
                             std::string n = param.param.name;
                             for (char& ch : n) {
                                 if (ch == ' ') ch = '_';
                             }
                             return n;
                         });

// Without a key the same drift takes him over in 43 frames: the player above did it.
TEST(KeyboardBalanceControl, NobodyAtTheKeysFallsOnThe43rdFrame) {
    SceneHarness h(480, 800);
    h.run(FT_YogaScene::scene());
    h.step();
    auto* game =
        dynamic_cast<FT_YogaScene*>(SceneHarness::findByClass(h.running(), "FT_YogaScene").at(0));
    game->setDrift(1.0f);
    game->setDriftSource([] { return 1.0f; });
    engine::DirectorInputSink sink;
    engine::SdlInput input{sink, [](float x, float y) { return engine::Vec2{x, y}; }};
    for (int i = 0; i < 400 && game->getPhase() != FT_YogaScene::Phase::Fallen; ++i) {
        input.deliverTilt(0);
        h.step();
    }
    EXPECT_EQ(game->getRoundTimer(), 43);
}

}  // namespace
