// Camera play inside each station: a keypoint recording queued as a camera would queue it,
// during a real round, moves the station's own controls. The recognisers' own tests
// count and time the gestures; these show each station takes them where its buttons or
// tilt would, and only while playing.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Director.hpp"
#include "engine/input/BodyDispatcher.hpp"
#include "games/FT_StepBack.hpp"
#include "games/barbell/BarbellManTag.hpp"
#include "games/barbell/FT_BarbellScene.hpp"
#include "games/boxing/FT_BoxingScene.hpp"
#include "games/chin_ups/FT_ChinningScene.hpp"
#include "games/dumbbell/FT_DumbbellScene.hpp"
#include "games/riding_bike/FT_RidingBikeScene.hpp"
#include "games/rope_skipping/FT_RopeSkippingScene.hpp"
#include "games/trampoline/FT_TrampolineScene.hpp"
#include "games/yoga/FT_YogaScene.hpp"
#include "support/SceneHarness.hpp"
#include "tests/games/RecogniserTestSupport.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

// A recording played as a camera would deliver it: each picture on the frame its time
// comes due, counted from the frame the feed was made on.
class CameraFeed {
public:
    explicit CameraFeed(const engine::KeypointRecording& r) : m_r(r) {
        auto* d = engine::Director::getInstance();
        m_startFrame = d->getTotalFrames();
        m_start = static_cast<double>(m_startFrame) * d->getAnimationInterval();
    }
    /// Queues what is due on the next frame and runs it.
    void step(test::SceneHarness& h) {
        auto* d = engine::Director::getInstance();
        const double now = static_cast<double>(d->getTotalFrames() + 1 - m_startFrame) / 60.0;
        while (m_next < m_r.frames.size() && m_r.frames[m_next].timestamp <= now + 1e-9) {
            engine::BodyFrame f = m_r.frames[m_next++];
            f.timestamp += m_start;
            d->queueBodyFrame(f);
        }
        h.step();
    }
    /// The recording's time of the frame just run.
    [[nodiscard]] double now() const {
        return static_cast<double>(engine::Director::getInstance()->getTotalFrames() -
                                   m_startFrame) /
               60.0;
    }
    [[nodiscard]] bool done() const { return m_next >= m_r.frames.size(); }

private:
    const engine::KeypointRecording& m_r;
    std::uint64_t m_startFrame = 0;
    double m_start = 0.0;
    std::size_t m_next = 0;
};

template <class T>
T* find(engine::Node* n) {
    if (auto* g = dynamic_cast<T*>(n)) return g;
    for (engine::Node* child : n->getChildren()) {
        if (T* g = find<T>(child)) return g;
    }
    return nullptr;
}

template <class T>
T* game(test::SceneHarness& h) {
    return h.running() ? find<T>(h.running()) : nullptr;
}

int effects(const test::SceneHarness& h, const std::string& file) {
    const auto calls = h.audioCalls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), "playEffect " + file));
}

struct Case {
    const char* station;
    std::function<engine::Scene*()> scene;
    const char* gesture;
    double period;
    // Checks the round after the countdown and the recording; `events` is how many of the
    // recording's true events fell after the start.
    std::function<void(test::SceneHarness&, int events)> check;
};

// Frames of the countdown: every station's round has started by then.
constexpr int kCountdownFrames = 200;

TEST(CameraPlay, EachStationTakesItsGesturesAsItsOwnControls) {
    const Case cases[] = {
        {"rope", [] { return FT_RopeSkippingScene::scene(); }, "jumps", 0.8,
         [](test::SceneHarness& h, int events) {
             // A jump while he lies tripped is lost, as a press is.
             EXPECT_GE(effects(h, "jump.mp3"), events / 2);
             EXPECT_TRUE(game<FT_RopeSkippingScene>(h)->getTapHint().isDismissed());
         }},
        {"barbell", [] { return FT_BarbellScene::scene(); }, "lean", 1.5,
         [](test::SceneHarness& h, int) {
             EXPECT_TRUE(game<FT_BarbellScene>(h)->getLeftHint().isDismissed());
         }},
        {"bike", [] { return FT_RidingBikeScene::scene(); }, "knees", 0.5,
         [](test::SceneHarness& h, int events) {
             // Every stroke but a first one on the left scores.
             EXPECT_GE(game<FT_RidingBikeScene>(h)->getScore(), events - 2);
         }},
        {"trampoline", [] { return FT_TrampolineScene::scene(); }, "jumps", 2.5,
         [](test::SceneHarness& h, int) {
             EXPECT_GT(game<FT_TrampolineScene>(h)->getPower(), 0.0f);
         }},
        {"dumbbell", [] { return FT_DumbbellScene::scene(); }, "curls", 0.8,
         [](test::SceneHarness& h, int events) {
             EXPECT_EQ(game<FT_DumbbellScene>(h)->getLiftCount(), events);
         }},
        {"yoga", [] { return FT_YogaScene::scene(); }, "lean", 1.5,
         [](test::SceneHarness& h, int) {
             EXPECT_NE(game<FT_YogaScene>(h)->getLastSample().x, 0.0);
         }},
        {"chin-ups", [] { return FT_ChinningScene::scene(); }, "pulls", 1.2,
         [](test::SceneHarness& h, int events) {
             EXPECT_EQ(game<FT_ChinningScene>(h)->getScore(), events);
         }},
        {"boxing", [] { return FT_BoxingScene::scene(); }, "punches", 0.7,
         [](test::SceneHarness& h, int) {
             EXPECT_TRUE(game<FT_BoxingScene>(h)->getTapHint().isDismissed());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        test::SceneHarness h;
        FitnessUtil::seedRandom(5);
        h.run(c.scene());
        h.step();
        KeypointSynth::Options o = test::noisy(31);
        o.seconds = 9.0;
        o.period = c.period;
        const engine::KeypointRecording r = test::synth(c.gesture, o);
        // The camera sees the child from the scene's first frame on; during the countdown
        // the gestures change nothing.
        CameraFeed feed(r);
        FT_MiniGameContract* contract = game<FT_MiniGameContract>(h);
        ASSERT_NE(contract, nullptr);
        for (int i = 0; i < 400 && contract->roundState() == FT_RoundState::Waiting; ++i) {
            feed.step(h);
        }
        ASSERT_EQ(contract->roundState(), FT_RoundState::Playing);
        EXPECT_EQ(contract->getScore(), 0);
        const double started = feed.now();
        while (!feed.done() && contract->roundState() == FT_RoundState::Playing) feed.step(h);
        const double ended = feed.now();
        int events = 0;
        for (const auto& e : r.events) {
            // A gesture the recording finishes after the start counts (the recognisers watch
            // through the countdown); one not finished well before the end may not.
            if (e.seconds > started && e.seconds < ended - 0.5) ++events;
        }
        ASSERT_GT(events, 0);
        c.check(h, events);
    }
}

}  // namespace

namespace {

bool stepBackShown(test::SceneHarness& h) {
    return h.running() && find<FT_StepBack>(h.running()) != nullptr;
}

// The child walks out of the picture for four seconds in the middle of a rope round.
struct LeavingChild {
    test::SceneHarness h;
    engine::KeypointRecording r;
    FT_RopeSkippingScene* rope = nullptr;
    std::optional<CameraFeed> feed;

    LeavingChild() {
        FitnessUtil::seedRandom(5);
        h.run(FT_RopeSkippingScene::scene());
        h.step();
        KeypointSynth::Options o = test::noisy(32);
        o.seconds = 12.0;  // away from 4 s to 8 s
        r = test::synth("leave", o);
        rope = game<FT_RopeSkippingScene>(h);
        feed.emplace(r);
    }
    void runTo(double seconds) {
        while (feed->now() < seconds) feed->step(h);
    }
};

TEST(CameraPlay, NobodyInViewPausesTheRoundUntilTheChildIsBack) {
    LeavingChild c;
    c.runTo(4.9);
    EXPECT_EQ(c.rope->roundState(), FT_RoundState::Playing);
    EXPECT_FALSE(stepBackShown(c.h));
    c.runTo(5.1);  // a second after the child left
    ASSERT_TRUE(stepBackShown(c.h));
    const int timer = c.rope->getRoundTimer();
    c.runTo(8.4);  // back since 8 s, not yet half a second
    EXPECT_TRUE(stepBackShown(c.h));
    EXPECT_EQ(c.rope->getRoundTimer(), timer) << "the round stands still";
    c.runTo(8.6);
    EXPECT_FALSE(stepBackShown(c.h));
    c.runTo(9.0);
    EXPECT_EQ(c.rope->roundState(), FT_RoundState::Playing);
    EXPECT_LT(c.rope->getRoundTimer(), timer) << "and goes on";
}

TEST(CameraPlay, ATapOrBackLetsTheRoundGoOnWithoutTheCamera) {
    for (bool tap : {true, false}) {
        LeavingChild c;
        c.runTo(5.2);
        ASSERT_TRUE(stepBackShown(c.h));
        if (tap) {
            c.h.tap(160, 200);
        } else {
            c.h.back();
        }
        c.h.step(2);
        EXPECT_FALSE(stepBackShown(c.h)) << (tap ? "tap" : "back");
        EXPECT_EQ(c.rope->roundState(), FT_RoundState::Playing);
    }
}

}  // namespace
