// What the HUD shows when the clock runs out is what the result gives: a point made on the
// frame the clock reaches 0 (a stroke or a punch arrives before that frame's update) counts
// in the result, so it must reach the HUD too.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/scene/MenuItem.hpp"
#include "engine/scene/Scene.hpp"
#include "games/FT_MiniGameContract.hpp"
#include "games/boxing/FT_BoxingScene.hpp"
#include "games/riding_bike/FT_RidingBikeScene.hpp"
#include "support/SceneHarness.hpp"
#include "tests/games/FT_MiniGameTestSupport.hpp"
#include "toolkit/SHMenuLockItemImage.hpp"

namespace {

using test::SceneHarness;

struct LastPointCase {
    const char* station;
    const char* sceneClass;
    std::function<engine::Scene*()> scene;
    /// The button whose tap, released on the next frame, scores a point then.
    std::function<engine::Node*(FT_MiniGameContract*)> scoringButton;
    /// Run once right after play starts (a bike's first stroke scores nothing).
    std::function<void(SceneHarness&, FT_MiniGameContract*)> warmUp;
};

const LastPointCase kCases[] = {
    {"RidingBike", "FT_RidingBikeScene", [] { return FT_RidingBikeScene::scene(); },
     [](FT_MiniGameContract* g) -> engine::Node* {
         auto* bike = dynamic_cast<FT_RidingBikeScene*>(g);
         // The pedals alternate: the one not pressed last is the one that scores.
         return bike->getLeftPedal()->isEnabled() ? bike->getLeftPedal() : bike->getRightPedal();
     },
     [](SceneHarness& h, FT_MiniGameContract* g) {
         const engine::Vec2 at =
             SceneHarness::centreOf(dynamic_cast<FT_RidingBikeScene*>(g)->getLeftPedal());
         h.tap(at.x, at.y);
     }},
    {"Boxing", "FT_BoxingScene", [] { return FT_BoxingScene::scene(); },
     [](FT_MiniGameContract* g) -> engine::Node* {
         auto* boxing = dynamic_cast<FT_BoxingScene*>(g);
         return boxing->getButton(boxing->getCurrentPlace());
     },
     [](SceneHarness&, FT_MiniGameContract*) {}},
};

void PrintTo(const LastPointCase& c, std::ostream* os) { *os << c.station; }

class LastPoint : public ::testing::TestWithParam<LastPointCase> {};

TEST_P(LastPoint, APointOnTheFrameTheClockRunsOutIsShownByTheHudAsTheResultCountsIt) {
    const LastPointCase& c = GetParam();
    SceneHarness h{480, 800};
    h.run(c.scene());
    h.step();
    auto found = SceneHarness::findByClass(h.running(), c.sceneClass);
    ASSERT_EQ(found.size(), 1u);
    auto* game = dynamic_cast<FT_MiniGameContract*>(found[0]);
    ASSERT_NE(game, nullptr);
    const int start = game->getRoundTimer();
    for (int i = 0; i < 400 && game->getRoundTimer() == start; ++i) h.step();
    ASSERT_TRUE(game->isPlaying());
    c.warmUp(h, game);
    while (game->getRoundTimer() > 2) h.step();
    const int before = game->getScore();
    // Down on the frame that shows 1, up (and the point) on the frame the clock reaches 0.
    const engine::Vec2 at = SceneHarness::centreOf(c.scoringButton(game));
    h.down(at.x, at.y);
    ASSERT_EQ(game->getRoundTimer(), 1);
    h.up(at.x, at.y);
    ASSERT_EQ(game->getRoundTimer(), 0);
    ASSERT_EQ(game->getScore(), before + 1) << "the point on the last frame counts";
    h.step(30);  // the HUD redraws in its own update; the game-over panel grows in
    EXPECT_EQ(test::shownLabel(h.running(), "scoreNum_"), std::to_string(game->getResult()));
    EXPECT_EQ(test::shownLabel(h.running(), "blackNum_"), "00.0s") << "the clock's last value";
}

INSTANTIATE_TEST_SUITE_P(CountDownStations, LastPoint, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.station); });

}  // namespace
