/*
 * Checks the engine's actions by running them on one sprite in a headless scene and stepping the
 * frames by hand. Each test starts its actions between steps, advances a counted number of frames,
 * then reads the sprite or the frame numbers that call-backs recorded. A step is a sixtieth of a
 * second, so 0.5 s is 30 frames, and the exact frame numbers expected here rest on that. The tests
 * cover timing, end states, nesting, stopping, restarting and how long call-back targets live.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Animate.hpp"
#include "engine/actions/Animation.hpp"
#include "engine/actions/BezierBy.hpp"
#include "engine/actions/Blink.hpp"
#include "engine/actions/CallFunc.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/FadeTo.hpp"
#include "engine/actions/JumpBy.hpp"
#include "engine/actions/MoveTo.hpp"
#include "engine/actions/Repeat.hpp"
#include "engine/actions/RepeatForever.hpp"
#include "engine/actions/RotateTo.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/actions/Spawn.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "support/SceneHarness.hpp"

using engine::Vec2;

namespace {

// A fresh scene with one sprite for each test or case, so the frame count starts at 0 and no
// action is left from before. The sprite is held by a plain pointer and belongs to the scene it
// was added to.
struct Fixture {
    test::SceneHarness h;
    engine::Sprite* node;
    Fixture() {
        auto* scene = engine::Scene::create();
        node = engine::Sprite::create();
        scene->addChild(node);
        h.run(scene);
    }
    // Read inside call-backs to note the frame they fire on, and so comparable with the number of
    // steps taken.
    std::uint64_t frame() const { return h.director()->getTotalFrames(); }
};

TEST(Action, StartedBeforeTheFrameItEndsNFramesLater) {
    Fixture f;
    std::vector<std::uint64_t> done;
    // Started while the frame counter reads 0: it counts from then and ends on frame 30.
    f.node->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.5f, Vec2{30, 0}),
                                 engine::CallFunc::create([&] { done.push_back(f.frame()); })));
    f.h.step(15);
    EXPECT_NEAR(f.node->getPositionX(), 15.0f, 1e-3);  // 15 frames of 30
    // Runs on to frame 35, past the end, so a call-back that fired twice or a move that overshot
    // would show.
    f.h.step(20);
    EXPECT_EQ(done, (std::vector<std::uint64_t>{30}));
    EXPECT_FLOAT_EQ(f.node->getPositionX(), 30.0f);
}

// A target of member call-backs that counts its calls and the node each one came with.
class CallTarget : public engine::Object {
public:
    void hit() { ++hits; }
    void hitWith(engine::Node* n) { from.push_back(n); }
    int hits = 0;
    std::vector<engine::Node*> from;
};

TEST(Action, MemberCallBacksKeepTheirTargetAliveAndAreSkippedWithoutOne) {
    Fixture f;
    auto* target = new CallTarget();
    // A reference of the test's own, so the counters can still be read once the finished sequence
    // has let go of the target.
    engine::Ref<CallTarget> watch(target);
    f.node->runAction(engine::Sequence::create(
        engine::CallFunc::create(target, callfunc_selector(CallTarget::hit)),
        engine::CallFuncN::create(target, callfuncN_selector(CallTarget::hitWith)),
        // No target: nothing to call, and nothing may be called on a null object.
        engine::CallFunc::create(nullptr, callfunc_selector(CallTarget::hit)),
        engine::CallFuncN::create(nullptr, callfuncN_selector(CallTarget::hitWith)),
        engine::CallFunc::create(target, callfunc_selector(CallTarget::hit))));
    target->release();  // the actions hold it now, with `watch`
    // `watch` accounts for one reference; anything above that must come from the waiting actions.
    EXPECT_GT(target->retainCount(), 1u);
    f.h.step(2);
    // The first and the last call-back each count once. The last one also shows that the two
    // without a target were passed over without ending the sequence.
    EXPECT_EQ(target->hits, 2);
    EXPECT_EQ(target->from, (std::vector<engine::Node*>{f.node}));
}

// `make` builds the action only when its case runs, so each one is created for its own fixture;
// `check` looks at the sprite after the action has ended.
struct EndStateCase {
    const char* name;
    std::function<engine::FiniteTimeAction*()> make;
    std::function<void(engine::Sprite*)> check;
};

// Every case starts from (10, 10), unrotated. Turning to 350 degrees ends at -10, because the
// short way from 0 is 10 degrees back, not 350 forward.
TEST(Action, EveryActionReachesItsEndState) {
    const std::vector<EndStateCase> cases = {
        {"move by",
         [] {
             // Relative to the start: (10, 10) plus (5, -5) gives (15, 5).
             return engine::MoveBy::create(0.3f, Vec2{5, -5});
         },
         [](engine::Sprite* n) {
             EXPECT_EQ(n->getPosition(), (Vec2{15, 5}));
         }},
        {"scale to xy", [] { return engine::ScaleTo::create(0.2f, 2.0f, 0.5f); },
         [](engine::Sprite* n) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 2);
             EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
         }},
        {"rotate to the short way", [] { return engine::RotateTo::create(0.2f, 350.0f); },
         [](engine::Sprite* n) { EXPECT_FLOAT_EQ(n->getRotation(), -10.0f); }},
        {"fade to", [] { return engine::FadeTo::create(0.2f, 150); },
         [](engine::Sprite* n) { EXPECT_EQ(n->getOpacity(), 150); }},
        {"fade out", [] { return engine::FadeOut::create(0.1f); },
         [](engine::Sprite* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"blink restores visibility", [] { return engine::Blink::create(0.5f, 2); },
         [](engine::Sprite* n) { EXPECT_TRUE(n->isVisible()); }},
        {"jump by lands",
         [] {
             // Only the offset remains after the two hops: x goes from 10 to 30, and y is back at
             // 10 with nothing left of the height of 40.
             return engine::JumpBy::create(0.5f, Vec2{20, 0}, 40, 2);
         },
         [](engine::Sprite* n) {
             EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
             EXPECT_NEAR(n->getPositionY(), 10, 1e-3);
         }},
        {"bezier to ends on its end point",
         [] {
             // The first point is the end and the other two only bend the path. The end is
             // absolute, so the start at (10, 10) is not added to it.
             return engine::BezierTo::create(0.4f,
                                             engine::BezierConfig{{100, 100}, {0, 200}, {200, 0}});
         },
         [](engine::Sprite* n) {
             EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
             EXPECT_NEAR(n->getPositionY(), 100, 1e-3);
         }},
        {"spawn runs both",
         [] {
             // The move is over after 6 frames and the scaling after 18, so the shorter part has
             // to hold its end state while the longer one goes on.
             return engine::Spawn::create(engine::MoveTo::create(0.1f, Vec2{0, 0}),
                                          engine::ScaleTo::create(0.3f, 3.0f));
         },
         [](engine::Sprite* n) {
             EXPECT_EQ(n->getPosition(), (Vec2{0, 0}));
             EXPECT_FLOAT_EQ(n->getScale(), 3);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // Away from the origin, so that a relative action and an absolute one cannot end in the
        // same place by chance.
        f.node->setPosition(10, 10);
        f.node->runAction(c.make());
        // The longest cases take 0.5 s, 30 frames, so all have ended by frame 40 and must have
        // been taken off the node.
        f.h.step(40);
        c.check(f.node);
        EXPECT_EQ(f.node->numberOfRunningActions(), 0);
    }
}

TEST(Action, JumpReachesItsHeightHalfwayThroughEachHop) {
    Fixture f;
    // The 60 frames are shared by two hops of 30 each, which puts the first peak at frame 15.
    f.node->runAction(engine::JumpBy::create(1.0f, Vec2{0, 0}, 40, 2));
    f.h.step(15);  // a quarter of the course: the top of the first hop
    EXPECT_NEAR(f.node->getPositionY(), 40.0f, 1e-3);
}

TEST(Action, InstantsInASequenceHappenOnTheStepThatReachesThem) {
    Fixture f;
    std::vector<std::uint64_t> at;
    auto mark = [&] { return engine::CallFunc::create([&] { at.push_back(f.frame()); }); };
    f.node->runAction(engine::Sequence::create(mark(), engine::DelayTime::create(1.0f), mark(),
                                               engine::DelayTime::create(1.0f), mark()));
    f.h.step(130);
    // The first mark fires on the first step, not inside runAction. Instants use up no time, so
    // the delays still count from frame 0 and end on 60 and 120, not a frame later.
    EXPECT_EQ(at, (std::vector<std::uint64_t>{1, 60, 120}));
}

TEST(Action, RepeatForeverAnimationKeepsItsPeriod) {
    Fixture f;
    auto* anim = engine::Animation::create();
    anim->addSpriteFrameWithFileName("a.png");
    anim->addSpriteFrameWithFileName("b.png");
    anim->setDelayPerUnit(0.25f);
    f.node->runAction(engine::RepeatForever::create(engine::Animate::create(anim)));
    std::vector<std::string> shown;
    // Entry i is what frame i + 1 showed: shown[14] belongs to frame 15, the first after 0.25 s.
    for (int i = 0; i < 61; ++i) {
        f.h.step();
        shown.push_back(f.node->resourceName());
    }
    // "a" until frame 14, "b" on frames 15 to 29, "a" again from frame 30: a 30-frame period.
    EXPECT_EQ(shown[0], "a.png");
    EXPECT_EQ(shown[13], "a.png");
    EXPECT_EQ(shown[14], "b.png");
    EXPECT_EQ(shown[28], "b.png");
    EXPECT_EQ(shown[29], "a.png");
    EXPECT_EQ(shown[44], "b.png");
    EXPECT_EQ(shown[59], "a.png");
}

// The node may be gone after the first call-back, so only the counter is looked at afterwards, not
// the fixture's pointer.
TEST(Action, CallbackThatRemovesItsNodeEndsTheSequenceSafely) {
    Fixture f;
    int after = 0;
    f.node->runAction(engine::Sequence::create(
        engine::CallFuncN::create([](engine::Node* n) { n->removeFromParent(); }),
        engine::CallFunc::create([&] { ++after; })));
    f.h.step(3);
    EXPECT_EQ(after, 0);
}

TEST(Action, StoppingFromInsideANestedSequenceEndsEveryLevel) {
    // The stopping call-back sits in an inner sequence; the wrapper around it is what the
    // node runs. Nothing after the stop may happen, at any depth.
    struct Case {
        const char* name;
        std::function<engine::Action*(engine::FiniteTimeAction*)> wrap;
    };
    const std::vector<Case> cases = {
        {"sequence in a sequence",
         [](engine::FiniteTimeAction* inner) {
             return engine::Sequence::create(inner, engine::DelayTime::create(0.1f));
         }},
        {"sequence in a repeat forever",
         [](engine::FiniteTimeAction* inner) {
             // The cast is needed because RepeatForever takes an interval action; it holds here
             // since `inner` is a sequence.
             return engine::RepeatForever::create(static_cast<engine::ActionInterval*>(inner));
         }},
        {"sequence in a repeat",
         [](engine::FiniteTimeAction* inner) { return engine::Repeat::create(inner, 3); }},
        {"sequence in a spawn",
         [](engine::FiniteTimeAction* inner) {
             return engine::Spawn::create(inner, engine::DelayTime::create(0.5f));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        int after = 0;
        // The stop comes after 3 frames, in the middle of the inner sequence, with one call-back
        // still to come.
        auto* inner = engine::Sequence::create(
            engine::DelayTime::create(0.05f),
            engine::CallFuncN::create([](engine::Node* n) { n->stopAllActions(); }),
            engine::CallFunc::create([&] { ++after; }));
        f.node->runAction(c.wrap(inner));
        f.h.step(40);
        EXPECT_EQ(after, 0);
        // This tells most for the repeat forever: the other wrappers last 30 frames at the most
        // and would be gone by frame 40 anyway.
        EXPECT_EQ(f.node->numberOfRunningActions(), 0);
    }
}

TEST(Action, AFinishedOrStoppedActionRunsAgainWhenStartedAgain) {
    Fixture f;
    std::vector<std::uint64_t> at;
    // The reference keeps the sequence alive between runs, when no node is running it.
    engine::Ref<engine::Action> seq =
        engine::Sequence::create(engine::DelayTime::create(0.1f),
                                 engine::CallFunc::create([&] { at.push_back(f.frame()); }));
    for (int run = 0; run < 2; ++run) {
        f.node->runAction(seq.get());
        f.h.step(10);  // finishes on its own 6 frames after the start
    }
    f.node->runAction(seq.get());
    f.h.step(3);
    f.node->stopAction(seq.get());  // stopped half way
    f.node->runAction(seq.get());
    f.h.step(10);
    // Starts at frames 0 and 10 end on 6 and 16. The third, started at 20, is stopped at 23 and
    // starts over, ending on 29; had it kept its 3 elapsed frames, it would have ended on 26.
    EXPECT_EQ(at, (std::vector<std::uint64_t>{6, 16, 29}));
}

TEST(Action, StopAllActionsStopsEverything) {
    Fixture f;
    f.node->runAction(engine::MoveBy::create(1.0f, Vec2{60, 0}));
    // Never ends by itself, so the stop has to deal with an endless action as well as a finite
    // one.
    f.node->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 90)));
    f.h.step(11);
    f.node->stopAllActions();
    // A copy taken at the stop: 11 of 60 frames at one unit each gives x = 11, and ten more frames
    // must not change it.
    const Vec2 p = f.node->getPosition();
    f.h.step(10);
    EXPECT_EQ(f.node->getPosition(), p);
    EXPECT_NEAR(p.x, 11.0f, 1e-3);
}

}  // namespace
