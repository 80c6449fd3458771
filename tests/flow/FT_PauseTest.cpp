// Pausing freezes the round where it stands; resume brings it back 0.2 s after the press,
// once; quit abandons it for the map without storing anything.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "FlowStandInGame.hpp"
#include "FlowTestHelpers.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "flow/FT_GameConfig.hpp"
#include "flow/FT_Progress.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "shell/bridge/HostBridge.hpp"
#include "support/SceneHarness.hpp"

namespace {

using test::hostCalls;
using test::SceneHarness;
using test::StandInGame;
using test::textOf;

engine::Vec2 centreOfImage(SceneHarness& h, const std::string& image) {
    auto nodes = SceneHarness::findByImage(h.running(), image);
    EXPECT_EQ(nodes.size(), 1u) << image;
    return nodes.empty() ? engine::Vec2{} : SceneHarness::centreOf(nodes[0]);
}

// An empty file matches any file, which suits calls such as stopAllEffects that are counted by
// name alone.
int effectCount(const std::string& call, const std::string& file = "") {
    int n = 0;
    for (const auto& e : engine::AudioEngine::shared().log()) {
        if (e.call == call && (file.empty() || e.file == file)) ++n;
    }
    return n;
}

/// A round in play on top of an unrelated scene, so that one pop too many would show.
struct PlayingRound {
    explicit PlayingRound(SceneHarness& h) : harness(h) {
        base = engine::Scene::create();
        h.run(base);
        h.step();
        scene = StandInGame::scene(1800, &game);
        h.director()->pushScene(scene);
        // The round must really be running before a test pauses it, since a timer that had never
        // started would pass the freeze checks too.
        h.step(121);
        EXPECT_TRUE(game->playing);
        auto pause = SceneHarness::findByImage(scene, "zanting1.png");
        EXPECT_EQ(pause.size(), 1u);
        if (!pause.empty()) pausePoint = SceneHarness::centreOf(pause[0]);
    }
    void pause() {
        harness.tap(pausePoint.x, pausePoint.y);
        EXPECT_FALSE(SceneHarness::findByClass(harness.running(), "FT_Pause").empty());
    }
    SceneHarness& harness;
    engine::Scene* base = nullptr;
    engine::Scene* scene = nullptr;
    // Set by StandInGame::scene and not owned here; a test that reads it after the round's scene
    // is dropped must hold its own reference.
    StandInGame* game = nullptr;
    engine::Vec2 pausePoint;
};

TEST(FT_Pause, PauseButtonStopsEffectsPlaysTheClickAndFreezesTheRound) {
    SceneHarness h;
    PlayingRound round(h);
    // Starting the round may already have stopped effects, so the test looks for a rise of one and
    // not a total.
    const int stopsBefore = effectCount("stopAllEffects");
    round.pause();
    EXPECT_EQ(effectCount("stopAllEffects"), stopsBefore + 1);
    EXPECT_EQ(effectCount("playEffect", "sub_button.wav"), 1);
    auto banner = hostCalls("showAD");
    ASSERT_FALSE(banner.empty());
    EXPECT_EQ(banner.back().argument, "false");

    // Read after the pause tap, because the round may still count down during the frames the tap
    // itself takes.
    const int frozen = round.game->timer;
    const std::string shown = textOf(round.scene, "blackNum_");
    h.step(300);
    EXPECT_EQ(round.game->timer, frozen);
    EXPECT_EQ(textOf(round.scene, "blackNum_"), shown);
}

TEST(FT_Pause, ResumeContinuesTheRound12FramesAfterThePress) {
    SceneHarness h;
    PlayingRound round(h);
    round.pause();
    const int frozen = round.game->timer;
    h.step(50);
    HostBridge::clearCallLog();

    const engine::Vec2 resume = centreOfImage(h, "pause_re1.png");
    // Press and release are sent separately so that the frame count starts exactly at the release.
    // At 60 frames a second, 0.2 s is 12 frames: after 11 the pause scene is still up, on the 12th
    // it goes.
    h.down(resume.x, resume.y);
    h.up(resume.x, resume.y);  // the press
    const std::uint64_t pressed = h.director()->getTotalFrames();
    h.step(11);
    EXPECT_EQ(round.game->timer, frozen);
    EXPECT_FALSE(SceneHarness::findByClass(h.running(), "FT_Pause").empty());
    h.step();  // 0.2 s: the pause scene goes at the end of this frame
    EXPECT_EQ(h.director()->getTotalFrames(), pressed + 12);
    EXPECT_EQ(h.running(), round.scene);
    EXPECT_EQ(round.game->timer, frozen);
    auto inGameBanner = hostCalls("showInmobi");
    ASSERT_EQ(inGameBanner.size(), 1u);
    EXPECT_EQ(inGameBanner[0].frame, pressed + 12);
    h.step();
    // The timer loses one per frame starting with the frame after the pop, so one step gives
    // frozen - 1 and nine more give frozen - 10.
    EXPECT_EQ(round.game->timer, frozen - 1);
    h.step(9);
    EXPECT_EQ(round.game->timer, frozen - 10);
}

TEST(FT_Pause, ResumeTappedTwiceResumesOnce) {
    SceneHarness h;
    PlayingRound round(h);
    round.pause();
    h.tapImage("pause_re1.png");
    h.tapImage("pause_re1.png");
    h.tapImage("pause_re1.png");
    h.step(30);
    EXPECT_EQ(h.running(), round.scene);
    // Two scenes are the base and the round; a second pop would leave only the base.
    EXPECT_EQ(h.director()->sceneStack().size(), 2u);
    EXPECT_EQ(effectCount("playEffect", "sub_button.wav"), 2);  // the pause and one resume
    EXPECT_TRUE(round.game->playing);
}

TEST(FT_Pause, QuitLeadsToTheMapWithNothingStored) {
    SceneHarness h;
    PlayingRound round(h);
    round.game->score = 12;
    // The new map drops the round's scene; keep the game alive to read it afterwards.
    engine::Ref<engine::Object> keep(round.game);
    h.step(100);
    round.pause();
    h.tapImage("pause_ex1.png");
    h.step(5);
    EXPECT_FALSE(SceneHarness::findByClass(h.running(), "FT_MapScene").empty());
    EXPECT_EQ(round.game->results, 0);
    const auto stored = h.store().snapshot();
    for (const char* key :
         {kKeyGameCalorie, kKeyBlinkId, kKeyIsBlink, kKeyGamePlayed, kKeyCurStageId}) {
        // Counts keys, so even a stored zero would fail.
        EXPECT_EQ(stored.count(key), 0u) << key;
    }
    for (const FT_StationDef* row : FT_StationRegistry::all()) {
        EXPECT_EQ(stored.count(row->bestKey()), 0u) << row->bestKey();
    }
}

TEST(FT_Pause, QuitAfterResumeIsIgnored) {
    SceneHarness h;
    PlayingRound round(h);
    round.pause();
    h.tapImage("pause_re1.png");
    // Quit is tapped inside the 12 frame wait, while the pause scene is still showing; the 20
    // steps then run past the end of that wait.
    h.tapImage("pause_ex1.png");
    h.step(20);
    EXPECT_EQ(h.running(), round.scene);
    EXPECT_TRUE(SceneHarness::findByClass(h.running(), "FT_MapScene").empty());
}

TEST(FT_Pause, BackKeyAsksForTheExitDialogAndDoesNotResume) {
    SceneHarness h;
    PlayingRound round(h);
    round.pause();
    HostBridge::clearCallLog();
    h.back();
    // Longer than the 12 frames a resume takes, so a resume set off by the back key would show.
    h.step(30);
    EXPECT_EQ(hostCalls("showExitConfirmDlg").size(), 1u);
    EXPECT_FALSE(SceneHarness::findByClass(h.running(), "FT_Pause").empty());
}

}  // namespace
