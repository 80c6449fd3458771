#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/input/AccelerometerDispatcher.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "games/yoga/FT_YogaScene.hpp"
#include "support/SceneHarness.hpp"
#include "tests/games/FT_MiniGameTestSupport.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

using test::SceneHarness;

// Balancing frames are counted from 1: frame k is the k-th frame of play, the one on
// which the round timer becomes k.
class YogaRound : public ::testing::Test {
protected:
    void SetUp() override { build(); }

    void build() {
        h.run(FT_YogaScene::scene());
        h.step();
        auto found = SceneHarness::findByClass(h.running(), "FT_YogaScene");
        ASSERT_EQ(found.size(), 1u);
        game = dynamic_cast<FT_YogaScene*>(found[0]);
        hud = SceneHarness::findByClass(h.running(), "FT_CommonBgLayer").at(0);
    }

    /// Every drift, the one in force now included, is `drift`.
    void fixDrift(float drift) {
        game->setDrift(drift);
        game->setDriftSource([drift] { return drift; });
    }

    /// Runs the countdown; returns with balancing frame 1 just run.
    void startPlay() {
        for (int i = 0; i < 300 && game->getPhase() == FT_YogaScene::Phase::Waiting; ++i) {
            h.step();
        }
        ASSERT_EQ(game->getPhase(), FT_YogaScene::Phase::Balancing);
        ASSERT_EQ(game->getRoundTimer(), 1);
        clock.markStart();
    }
    /// Runs until balancing frame k has run.
    void runTo(int k) { clock.runTo(k - 1); }

    /// A sample as the platform delivers it: before the next frame's updates.
    void tilt(double x) { h.director()->queueAcceleration(static_cast<float>(x), 0, -1, 0); }

    int fallSounds() const {
        const auto calls = h.audioCalls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), "playEffect fall.mp3"));
    }
    int overlays() const {
        return static_cast<int>(SceneHarness::findByClass(h.running(), "FT_GameOver").size());
    }
    std::string shownTime() const { return test::shownLabel(hud, "timeNum_"); }

    SceneHarness h{480, 800};
    test::RoundClock clock{h};
    FT_YogaScene* game = nullptr;
    engine::Node* hud = nullptr;
};

TEST_F(YogaRound, TheSceneStacksBackgroundGameHudSpareLayerAndCountdown) {
    const auto& children = h.running()->getChildren();
    ASSERT_EQ(children.size(), 5u);
    const char* classes[] = {"FT_BgLayer", "FT_YogaScene", "FT_CommonBgLayer", "engine::Layer",
                             "engine::Scene"};
    const int zs[] = {-2, 0, 3, 5, 10};
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(SceneHarness::className(children[i]), classes[i]) << i;
        EXPECT_EQ(children[i]->getZOrder(), zs[i]) << i;
    }
    EXPECT_EQ(children[3]->getChildrenCount(), 0) << "the spare layer stays empty";
    EXPECT_EQ(children[3]->retainCount(), 1u) << "owned by the scene alone";
    EXPECT_EQ(SceneHarness::findByClass(children[4], "FT_CountDownLayer").size(), 1u);
    EXPECT_EQ(shownTime(), "00.0s");
    EXPECT_DOUBLE_EQ(h.director()->getAccelerometer()->interval(),
                     h.director()->getAnimationInterval());
}

TEST_F(YogaRound, TheManTurnsAboutHisFootWithTheShoesOverHimAndHisFaceOnHim) {
    engine::Sprite* man = game->getMan();
    EXPECT_EQ(man->getAnchorPoint(), (engine::Vec2{0.43f, 0.0f}));
    EXPECT_FLOAT_EQ(man->getPositionX(), 160.0f);
    EXPECT_FLOAT_EQ(man->getPositionY(), 0.13f * 480.0f);
    EXPECT_EQ(game->getShoes()->getPosition(), man->getPosition());
    const auto& layer = game->getChildren();
    EXPECT_LT(std::find(layer.begin(), layer.end(), man),
              std::find(layer.begin(), layer.end(), game->getShoes()))
        << "the shoes are drawn after him";

    const engine::Size body = man->getContentSize();
    struct Part {
        const char* image;
        float fx, fy;
    };
    const Part parts[] = {{"yanzhu.png", 0.4f, 0.84f},
                          {"yanzhu.png", 0.6f, 0.84f},
                          {"meimao1.png", 0.4f, 0.89f},
                          {"meimao2.png", 0.6f, 0.89f},
                          {"zui.png", 0.5f, 0.75f}};
    ASSERT_EQ(man->getChildrenCount(), 5);
    for (std::size_t i = 0; i < 5; ++i) {
        const engine::Node* n = man->getChildren()[i];
        EXPECT_TRUE(n->resourceName().ends_with(parts[i].image)) << n->resourceName();
        EXPECT_NEAR(n->getPositionX(), parts[i].fx * body.width, 1e-3f) << parts[i].image;
        EXPECT_NEAR(n->getPositionY(), parts[i].fy * body.height, 1e-3f) << parts[i].image;
    }
}

// Before the start the phone rocks between -20 and +20 degrees every quarter second, the
// meter is hidden and the face is still; the start removes the phone, shows the meter and
// sets the face bobbing: the mouth 2 up over 6 frames, brows 1.5 and eyes 1 over 3.
TEST_F(YogaRound, ThePhoneRocksUntilTheStartThenTheMeterShowsAndTheFaceBobs) {
    engine::Sprite* phone = game->getPhoneHint();
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->getParent(), game);
    EXPECT_EQ(phone->getZOrder(), 2);
    EXPECT_EQ(phone->getChildrenCount(), 2) << "the two arrows";
    // One frame ran since the scene was built: the swing started on it.
    float lowest = phone->getRotation(), highest = phone->getRotation();
    for (int f = 0; f < 60; ++f) {
        h.step();
        lowest = std::min(lowest, phone->getRotation());
        highest = std::max(highest, phone->getRotation());
    }
    EXPECT_NEAR(lowest, -20.0f, 1e-3f);
    EXPECT_NEAR(highest, 20.0f, 1e-3f);
    EXPECT_FALSE(game->getMeter()->isVisible());
    EXPECT_FALSE(game->getNeedle()->isVisible());

    engine::Node* mouth = game->getMan()->getChildren()[4];
    engine::Node* eye = game->getMan()->getChildren()[0];
    engine::Node* brow = game->getMan()->getChildren()[2];
    const float mouthY = mouth->getPositionY(), eyeY = eye->getPositionY();
    const float browY = brow->getPositionY();
    h.step(30);
    EXPECT_EQ(mouth->getPositionY(), mouthY) << "no bobbing before the start";

    fixDrift(0.0f);
    startPlay();
    EXPECT_EQ(game->getPhoneHint(), nullptr);
    EXPECT_TRUE(SceneHarness::findByImage(h.running(), "iphone.png").empty());
    EXPECT_TRUE(game->getMeter()->isVisible());
    EXPECT_TRUE(game->getNeedle()->isVisible());
    runTo(4);  // three frames of the bobbing
    EXPECT_NEAR(eye->getPositionY(), eyeY + 1.0f, 1e-3f);
    EXPECT_NEAR(brow->getPositionY(), browY + 1.5f, 1e-3f);
    runTo(7);
    EXPECT_NEAR(mouth->getPositionY(), mouthY + 2.0f, 1e-3f);
    EXPECT_NEAR(eye->getPositionY(), eyeY, 1e-3f);
    runTo(13);
    EXPECT_NEAR(mouth->getPositionY(), mouthY, 1e-3f);
}

// The largest drift, with the device held level: 1 degree a frame, so the lean is 42.0
// on frame 42 (not a fall: only beyond 42 is) and 43 on frame 43, the fall frame, which
// counts in the time. The overlay comes 60 frames later.
TEST_F(YogaRound, LevelDeviceAtTheLargestDriftFallsOnThe43rdFrame) {
    fixDrift(1.0f);
    startPlay();
    runTo(42);
    EXPECT_EQ(game->getAngle(), 42.0f);
    EXPECT_EQ(game->getPhase(), FT_YogaScene::Phase::Balancing);
    EXPECT_EQ(game->getMan()->getRotation(), 42.0f);
    EXPECT_EQ(game->getNeedle()->getRotation(), 42.0f);
    EXPECT_EQ(fallSounds(), 0);

    runTo(43);
    EXPECT_EQ(game->getPhase(), FT_YogaScene::Phase::Fallen);
    EXPECT_EQ(game->getRoundTimer(), 43);
    EXPECT_EQ(fallSounds(), 1);
    EXPECT_EQ(game->getNeedle()->getRotation(), 42.0f) << "the needle keeps its last lean";
    EXPECT_EQ(shownTime(), "00.7s");

    runTo(43 + 59);
    EXPECT_EQ(overlays(), 0);
    runTo(43 + 60);
    EXPECT_EQ(overlays(), 1);
    EXPECT_EQ(game->getPhase(), FT_YogaScene::Phase::Finished);
    runTo(43 + 200);
    EXPECT_EQ(overlays(), 1);
    EXPECT_EQ(game->getRoundTimer(), 43);
    EXPECT_EQ(fallSounds(), 1);
    EXPECT_EQ(shownTime(), "00.7s");
}

struct FallCase {
    const char* name;
    float drift;
    double tilt;
    float side;  // where the man and the shoes end up
};

class YogaFall : public YogaRound, public ::testing::WithParamInterface<FallCase> {};

// He falls to the side he leans to, whichever of drift and tilt took him there; the face
// stops where its bobbing was; man and shoes take a second to lie down.
TEST_P(YogaFall, FollowsTheLeanAndTakesASecond) {
    const FallCase c = GetParam();
    fixDrift(c.drift);
    tilt(c.tilt);
    startPlay();
    for (int k = 2; game->getPhase() == FT_YogaScene::Phase::Balancing && k < 200; ++k) runTo(k);
    ASSERT_EQ(game->getPhase(), FT_YogaScene::Phase::Fallen) << c.name;
    const float lean = game->getNeedle()->getRotation();
    EXPECT_GT(lean * c.side, 0.0f) << c.name;
    EXPECT_EQ(game->getMan()->getRotation(), lean) << c.name << ": his last lean on the fall frame";
    engine::Node* mouth = game->getMan()->getChildren()[4];
    const float mouthY = mouth->getPositionY();

    h.step(30);
    EXPECT_NEAR(game->getMan()->getRotation(), (lean + c.side) / 2, 1e-3f) << c.name;
    h.step(30);
    EXPECT_EQ(game->getMan()->getRotation(), c.side) << c.name;
    EXPECT_EQ(game->getShoes()->getRotation(), c.side) << c.name;
    EXPECT_EQ(game->getNeedle()->getRotation(), lean) << c.name;
    EXPECT_EQ(mouth->getPositionY(), mouthY) << c.name << ": the face stops";
}

INSTANTIATE_TEST_SUITE_P(Sides, YogaFall,
                         ::testing::Values(FallCase{"drift right", 0.8f, 0.0, 90.0f},
                                           FallCase{"drift left", -0.45f, 0.0, -90.0f},
                                           FallCase{"tilted right against the drift", -0.5f, 1.0,
                                                    90.0f},
                                           FallCase{"tilted left, no drift", 0.0f, -0.75, -90.0f}),
                         [](const auto& param) {
                             std::string n = param.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             std::erase(n, ',');
                             return n;
                         });

// With no drift the lean is the tilt's alone, and one sample keeps pushing every frame
// until the next one replaces it.
TEST_F(YogaRound, WithoutDriftOneSampleKeepsPushingUntilTheNext) {
    fixDrift(0.0f);
    startPlay();
    runTo(10);
    EXPECT_EQ(game->getAngle(), 0.0f);
    tilt(0.25);
    runTo(110);
    EXPECT_EQ(game->getAngle(), 25.0f) << "100 frames of 0.25";
    EXPECT_EQ(game->getMan()->getRotation(), 25.0f);
    tilt(-0.5);
    runTo(120);
    EXPECT_EQ(game->getAngle(), 20.0f);
    EXPECT_EQ(game->getLastSample().x, -0.5);
    EXPECT_EQ(game->getPhase(), FT_YogaScene::Phase::Balancing);
}

// A sample that is not a number (a sensor glitch, a host's bad value) is dropped before any
// game sees it: the last good one keeps pushing and the man can still fall.
TEST_F(YogaRound, ASampleThatIsNotANumberLeavesTheLastGoodOneInPlace) {
    fixDrift(0.0f);
    startPlay();
    runTo(10);
    tilt(0.25);
    runTo(20);
    for (const float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        h.director()->queueAcceleration(bad, 0, -1, 0);
        h.director()->queueAcceleration(0.1f, bad, -1, 0);
        h.director()->queueAcceleration(0.1f, 0, -bad, 0);
    }
    runTo(50);
    EXPECT_EQ(game->getLastSample().x, 0.25);
    EXPECT_EQ(game->getAngle(), 10.0f) << "40 frames of 0.25";
    tilt(2.0);
    runTo(70);
    EXPECT_EQ(game->getPhase(), FT_YogaScene::Phase::Fallen);
}

// Tilt before the start and after the fall moves nothing on screen.
TEST_F(YogaRound, SamplesBeforeTheStartAndAfterTheFallChangeNothingOnScreen) {
    fixDrift(1.0f);
    for (int f = 0; f < 100; ++f) {
        tilt(f % 2 ? 0.9 : -0.9);
        h.step();
        ASSERT_EQ(game->getPhase(), FT_YogaScene::Phase::Waiting);
        ASSERT_EQ(game->getMan()->getRotation(), 0.0f) << f;
        ASSERT_EQ(game->getNeedle()->getRotation(), 0.0f) << f;
        ASSERT_EQ(game->getAngle(), 0.0f) << f;
    }
    EXPECT_EQ(shownTime(), "00.0s");
    tilt(0.0);
    startPlay();
    runTo(43);
    ASSERT_EQ(game->getPhase(), FT_YogaScene::Phase::Fallen);

    for (int f = 0; f < 120; ++f) {
        tilt(-1.0);
        h.step();
    }
    EXPECT_EQ(game->getAngle(), 43.0f);
    EXPECT_EQ(game->getNeedle()->getRotation(), 42.0f);
    EXPECT_EQ(game->getMan()->getRotation(), 90.0f);
    EXPECT_EQ(game->getRoundTimer(), 43);
}

// The first drift, drawn before play, holds for frames 1 to 59; each later one for 60.
TEST_F(YogaRound, TheFirstDriftLasts59FramesAndEveryLaterOne60) {
    std::vector<float> next{0.5f, -0.25f, 0.0f};
    int draws = 0;
    game->setDrift(0.1f);
    game->setDriftSource([&] { return next.at(static_cast<std::size_t>(draws++)); });
    startPlay();
    struct Seen {
        int frame;
        int draws;
        float drift;
    };
    const Seen table[] = {{59, 0, 0.1f},    {60, 1, 0.5f},    {119, 1, 0.5f},
                          {120, 2, -0.25f}, {179, 2, -0.25f}, {180, 3, 0.0f}};
    for (const Seen& s : table) {
        runTo(s.frame);
        EXPECT_EQ(draws, s.draws) << "frame " << s.frame;
        EXPECT_EQ(game->getDrift(), s.drift) << "frame " << s.frame;
    }
    // 59 x 0.1 + 60 x 0.5 - 60 x 0.25, added one frame at a time in single precision.
    EXPECT_NEAR(game->getAngle(), 20.9f, 1e-3f);
}

// Drifts are 0 to 1 degree a frame in steps of 0.05, to either side.
TEST(YogaDrift, IsAWholeNumberOfTwentiethsUpToOneEitherWay) {
    FitnessUtil::seedRandom(2024);
    int left = 0, right = 0, largest = 0, none = 0;
    for (int i = 0; i < 4000; ++i) {
        const float d = FT_YogaScene::drawDrift();
        const float steps = std::abs(d) / FT_YogaScene::kDriftStep;
        ASSERT_NEAR(steps, std::round(steps), 1e-4f) << d;
        ASSERT_LE(std::abs(d), 1.0f) << d;
        left += d < 0;
        right += d > 0;
        largest += std::abs(d) == 1.0f;
        none += d == 0.0f;
    }
    EXPECT_GT(largest, 0);
    EXPECT_GT(none, 0);
    EXPECT_GT(left, 1500);
    EXPECT_GT(right, 1500);
}

// The result is the time: stored when it is at least the best (a tie is written again)
// and handed to the result scene with the best after the update. The store is changed
// behind the game's back after it has read its best, so a write shows.
struct BestCase {
    int storedBest;
    bool written;
    int bestAfter;
};

class YogaBest : public YogaRound, public ::testing::WithParamInterface<BestCase> {
protected:
    void SetUp() override {
        h.store().setIntegerForKey(kKey, GetParam().storedBest);
        build();
    }
    static constexpr const char* kKey = "GAME_YOGA_BESTSCORE";
};

TEST_P(YogaBest, OkStoresALongerOrEqualTimeAndPushesTheResult) {
    const BestCase c = GetParam();
    ASSERT_EQ(game->getBest(), c.storedBest);
    constexpr int kUntouched = -7;
    h.store().setIntegerForKey(kKey, kUntouched);
    fixDrift(1.0f);
    startPlay();
    runTo(43 + 61);
    h.tapImage("ok1.png");
    EXPECT_EQ(h.store().getIntegerForKey(kKey, 0), c.written ? 43 : kUntouched);
    EXPECT_EQ(game->getBest(), c.bestAfter);
    auto* transition = dynamic_cast<engine::TransitionScene*>(h.running());
    ASSERT_NE(transition, nullptr);
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.2f);
    h.step(30);
    EXPECT_EQ(SceneHarness::findByClass(h.running(), "FT_Result").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Stored, YogaBest,
                         ::testing::Values(BestCase{0, true, 43}, BestCase{43, true, 43},
                                           BestCase{44, false, 44}));

}  // namespace
