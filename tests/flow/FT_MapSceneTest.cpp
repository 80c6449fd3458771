/*
 * Drives the map scene through a scripted harness and checks what a player would see, hear and
 * leave in the store. Progress is written to the key-value store first, because the map takes its
 * open stations, blink, level, bar and figure from there when it is built. Taps then start a walk,
 * which ends by writing the chosen station and sliding the reminder in over the map. The later
 * tests come back from that reminder or put a new map on top, and check that the scene stack and
 * the number of live objects do not grow. Timing is counted in frames, so the order and number of
 * steps matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/ProgressTimer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "flow/FT_GameConfig.hpp"
#include "flow/FT_MapScene.hpp"
#include "flow/FT_Progress.hpp"
#include "shell/bridge/HostBridge.hpp"
#include "support/SceneHarness.hpp"

namespace {

using test::SceneHarness;

// Image name stems indexed by station, 0 to 7. The order has to match the map's own station order,
// since the marker checks build file names from it.
const char* const kStems[8] = {"tiaosheng", "gangling", "zixingche", "bengchuang",
                               "yaling",    "yujia",    "dangang",   "quanji"};

// The cases fill this by position, so the field order is part of every case: {1, 0, 0, 10, 0, 30}
// means blinkId 1, isBlink 0, curStage 0, played 10, playGame 0 and calories 30. Left empty, it is
// a first start.
struct StoreValues {
    // Pictures 0 to blinkId are open once the value is held within 0 to 7: 4 opens five, 99 opens
    // eight and -3 opens one. The level number and the green buttons follow the same count.
    int blinkId = 0;
    // With 0 the newest station blinks, as long as blinkId is below 8; with 10 it is still.
    int isBlink = 0;
    // Level buttons 0 to curStage respond, so 4 opens five and 99 is cut to all eight. It can lag
    // behind blinkId until the newest station is visited.
    int curStage = 0;
    // While this is 0 the figure waits in the lower-left corner, whatever playGame says.
    int played = 0;
    // Station the figure stands at once something has been played, held within 0 to 7: 42 becomes
    // 7 and -5 becomes 0.
    int playGame = 0;
    int calories = 0;
};

// Call this before building the map, which does not pick up later changes to these values. The
// flush commits them, so another connection to the same file would see them too.
void writeStore(SceneHarness& h, const StoreValues& v) {
    auto& s = h.store();
    s.setIntegerForKey(kKeyBlinkId, v.blinkId);
    s.setIntegerForKey(kKeyIsBlink, v.isBlink);
    s.setIntegerForKey(kKeyCurStageId, v.curStage);
    s.setIntegerForKey(kKeyGamePlayed, v.played);
    s.setIntegerForKey(kKeyPlayGameId, v.playGame);
    s.setIntegerForKey(kKeyGameCalorie, v.calories);
    s.flush();
}

// The cast rests on the class name that was searched for. Gives nullptr when there is no map under
// root, for example when the reminder is the running scene.
FT_MapScene* mapOf(engine::Node* root) {
    auto found = SceneHarness::findByClass(root, "FT_MapScene");
    return found.empty() ? nullptr : static_cast<FT_MapScene*>(found.front());
}

// Goes from the map to the menu and on to the item by tag. A missing menu, a missing item or one
// of another type all end in nullptr, so callers can assert on the result.
engine::MenuItemImage* item(FT_MapScene* map, int menuTag, int itemTag) {
    engine::Node* menu = map->getChildByTag(menuTag);
    if (!menu) return nullptr;
    return dynamic_cast<engine::MenuItemImage*>(menu->getChildByTag(itemTag));
}
engine::MenuItemImage* picture(FT_MapScene* map, int station) {
    return item(map, FT_MapScene::kPictureMenuTag, station);
}
engine::MenuItemImage* levelButton(FT_MapScene* map, int station) {
    // A picture is tagged with its station number itself, a level button with that number plus the
    // offset.
    return item(map, FT_MapScene::kLevelMenuTag, station + FT_MapScene::kLevelItemTagOffset);
}

// Presses and releases at the node's centre, which takes two frames, one for each. Tests that
// count frames have to include both.
void tapNode(SceneHarness& h, const engine::Node* n) {
    const engine::Vec2 c = SceneHarness::centreOf(n);
    h.tap(c.x, c.y);
}

// Serves as the sign that a tap was accepted: an ignored tap makes no sound. The log keeps
// growing, so a second accepted tap gives 2, not 1.
int clickSounds(const SceneHarness& h) {
    auto calls = h.audioCalls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), "playEffect sub_button.wav"));
}

// Digits shown by a number label whose glyphs are "<prefix><d>.png".
std::string shownNumber(engine::Node* root, const std::string& prefix) {
    std::string out;
    std::vector<engine::Node*> glyphs;
    for (int d = 0; d <= 9; ++d) {
        for (engine::Node* g :
             SceneHarness::findByImage(root, prefix + std::to_string(d) + ".png")) {
            glyphs.push_back(g);
        }
    }
    // The glyphs were gathered digit by digit, so 10 would come out as 01; sorting by centre from
    // left to right restores the reading order. Two labels with the same prefix under root would
    // be mixed together.
    std::sort(glyphs.begin(), glyphs.end(), [](engine::Node* a, engine::Node* b) {
        return SceneHarness::centreOf(a).x < SceneHarness::centreOf(b).x;
    });
    for (engine::Node* g : glyphs) {
        // The digit stands just before ".png", five characters from the end: "renLvNum_8.png" has
        // 14 characters, and index 9 is the 8.
        const std::string r = g->resourceName();
        out += r[r.size() - 5];
    }
    return out;
}

engine::Vec2 stationPosition(int station) {
    // Reads the shared position tables, so the tests check that nodes sit where the tables say,
    // not that the tables are right. The index is not checked and must be a valid station.
    return {static_cast<float>(buttonPicPosX[station]), static_cast<float>(buttonPicPosY[station])};
}

// Nodes showing `image`, hidden or not (a blinking marker is hidden half of the time).
void collectImage(engine::Node* n, const std::string& image, std::vector<engine::Node*>& out) {
    // A match does not end the descent, so matching nodes further down are collected as well.
    if (n->resourceName() == image) out.push_back(n);
    for (engine::Node* c : n->getChildren()) collectImage(c, image, out);
}

std::vector<engine::Node*> markers(engine::Node* root, int station) {
    std::vector<engine::Node*> out;
    collectImage(root, std::string(kStems[station]) + "2.png", out);
    return out;
}

// Which stations blink: marker sprites of the "2" look with a running blink.
std::vector<int> blinkingStations(engine::Node* root) {
    std::vector<int> out;
    for (int i = 0; i < 8; ++i) {
        // A station is listed once per blinking marker. Comparing the whole list with a single
        // entry therefore also rules out a second marker on the same station.
        for (engine::Node* n : markers(root, i)) {
            if (n->numberOfRunningActions() > 0) out.push_back(i);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// What the map shows for a stored progress, the damaged stores included.

struct MapCase {
    const char* name;
    StoreValues store;
    int openPictures;   // stations 0..n-1 respond to their picture
    int blinking;       // station that blinks, or -1
    int openLevels;     // level buttons 0..n-1 respond
    int greenLevels;    // level buttons 0..n-1 show "anniu2.png"
    const char* level;  // level number on the panel
    float bar;          // calorie bar percentage
    int manAt;          // station the figure stands at, or -1 for the lower-left corner
};

class MapFromStore : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapFromStore, OpensBlinksAndShowsProgressAsStored) {
    const MapCase& c = GetParam();
    SceneHarness h(480, 800);
    writeStore(h, c.store);
    h.run(FT_MapScene::scene());
    // One frame lets the scene become the running one before its nodes are examined.
    h.step();
    FT_MapScene* map = mapOf(h.running());
    ASSERT_NE(map, nullptr);

    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("station " + std::to_string(i));
        ASSERT_NE(picture(map, i), nullptr);
        ASSERT_NE(levelButton(map, i), nullptr);
        EXPECT_EQ(picture(map, i)->isEnabled(), i < c.openPictures);
        EXPECT_EQ(levelButton(map, i)->isEnabled(), i < c.openLevels);
        // Green and enabled are separate: in LevelUpToOne button 1 is green, because the level is
        // reached, but does not respond, because the station has not been visited.
        EXPECT_EQ(levelButton(map, i)->getNormalImage()->resourceName(),
                  i < c.greenLevels ? "anniu2.png" : "anniu1.png");
        EXPECT_EQ(picture(map, i)->getPosition(), stationPosition(i));
    }
    const std::vector<int> blink = blinkingStations(h.running());
    if (c.blinking < 0) {
        EXPECT_TRUE(blink.empty());
    } else {
        // Must be an assertion that ends the test, since the next lines take the front of the
        // marker list.
        ASSERT_EQ(blink, std::vector<int>{c.blinking});
        auto marker = markers(h.running(), c.blinking);
        EXPECT_EQ(marker.front()->getPosition(), stationPosition(c.blinking));
        EXPECT_EQ(marker.front()->getZOrder(), 3);
    }

    EXPECT_EQ(shownNumber(h.running(), "renLvNum_"), c.level);
    auto bars = SceneHarness::findByClass(h.running(), "engine::ProgressTimer");
    ASSERT_EQ(bars.size(), 1u);
    // The same calories can fill the bar differently, as it also depends on the stored stage: 30
    // gives 10 in LevelUpToOne and 0 in StageIdTooHigh. Negative calories give 0 and INT_MAX gives
    // 100.
    EXPECT_FLOAT_EQ(static_cast<engine::ProgressTimer*>(bars.front())->getPercentage(), c.bar);

    auto men = SceneHarness::findByImage(h.running(), "xman.png");
    ASSERT_EQ(men.size(), 1u);
    const engine::Size man = men.front()->getContentSize();
    // Half the figure's own size from the origin puts its lower-left corner exactly into the
    // corner of the screen.
    const engine::Vec2 expected =
        c.manAt < 0 ? engine::Vec2{0.5f * man.width, 0.5f * man.height} : stationPosition(c.manAt);
    EXPECT_EQ(men.front()->getPosition(), expected);
}

// The last six cases each put a value into the store that play would not produce, and expect the
// nearest sensible map rather than a crash or an empty one. The names become part of the test
// names, so they must be unique and made of letters or digits.
INSTANTIATE_TEST_SUITE_P(
    Progress, MapFromStore,
    ::testing::Values(
        MapCase{"Fresh", {}, 1, 0, 1, 1, "1", 0, -1},
        // A first game at station 0 earned 30: level-up to 1, station 1 not yet visited.
        MapCase{"LevelUpToOne", {1, 0, 0, 10, 0, 30}, 2, 1, 1, 2, "2", 10, 0},
        MapCase{"HalfwayVisited", {4, 10, 4, 10, 2, 495}, 5, -1, 5, 5, "5", 25, 2},
        MapCase{"Complete", {8, 10, 7, 20, 3, 4445}, 8, -1, 8, 8, "8", 100, 3},
        // The last level-up earned at an older station, before station 7 was ever visited.
        MapCase{"LastLevelUnvisited", {8, 0, 6, 10, 0, 4500}, 8, -1, 7, 8, "8", 100, 0},
        MapCase{"BlinkIdTooHigh", {99, 0, 0, 10, 0, 0}, 8, -1, 1, 8, "8", 0, 0},
        MapCase{"BlinkIdNegative", {-3, 0, 0, 0, 0, 0}, 1, 0, 1, 1, "1", 0, -1},
        MapCase{"PlayGameIdTooHigh", {2, 10, 2, 10, 42, 100}, 3, -1, 3, 3, "3", 20, 7},
        MapCase{"StageIdTooHigh", {1, 10, 99, 10, -5, 30}, 2, -1, 8, 2, "8", 0, 0},
        MapCase{"CaloriesNegative", {1, 10, 1, 10, 1, -50}, 2, -1, 2, 2, "2", 0, 1},
        MapCase{"CaloriesHuge", {1, 10, 1, 10, 1, INT_MAX}, 2, -1, 2, 2, "2", 100, 1}),
    [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------
// Choosing a station.

TEST(MapScene, FirstVisitOfTheNewestStationIsCommittedAtOnceAndStopsTheBlink) {
    SceneHarness h(480, 800);
    // Station 1 is reached but not visited: its picture is open and blinking, while its level
    // button is still closed.
    writeStore(h, {1, 0, 0, 10, 0, 30});
    h.run(FT_MapScene::scene());
    h.step();
    FT_MapScene* map = mapOf(h.running());

    // Its level button stays closed until the visit is recorded and the map is built again.
    tapNode(h, levelButton(map, 1));
    EXPECT_EQ(clickSounds(h), 0);

    tapNode(h, picture(map, 1));
    EXPECT_EQ(clickSounds(h), 1);
    EXPECT_TRUE(blinkingStations(h.running()).empty());
    {
        // A second connection sees only what was committed.
        engine::KeyValueStore disk(h.store().file());
        // Read right after the tap, long before the walk ends, so the visit is kept even if the
        // game stops during the walk.
        EXPECT_EQ(disk.getIntegerForKey(kKeyIsBlink, -1), kStationVisited);
        EXPECT_EQ(disk.getIntegerForKey(kKeyCurStageId, -1), 1);
        EXPECT_EQ(disk.getIntegerForKey(kKeyGamePlayed, -1), kCourseBegun);
    }
    // The map already on screen is not refreshed. It takes a new map to open the button.
    EXPECT_FALSE(levelButton(map, 1)->isEnabled());

    // Longer than the 29 frames of the walk and the 12 of the slide together, so no transition is
    // still running when the scene is replaced.
    h.step(60);
    engine::Scene* rebuilt = FT_MapScene::scene();
    h.director()->replaceScene(rebuilt);
    h.step();
    FT_MapScene* again = mapOf(h.running());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(levelButton(again, 1)->isEnabled());
    EXPECT_TRUE(blinkingStations(h.running()).empty());
}

TEST(MapScene, VisitingAnOlderStationRecordsNothing) {
    SceneHarness h(480, 800);
    // Station 3 is the newest and unvisited, and the figure stands at 2. Going to station 1 must
    // leave both the visit flag and the stage alone.
    writeStore(h, {3, 0, 2, 10, 2, 200});
    h.run(FT_MapScene::scene());
    h.step();
    tapNode(h, picture(mapOf(h.running()), 1));
    h.step(30);
    EXPECT_EQ(h.store().getIntegerForKey(kKeyIsBlink, -1), kStationUnvisited);
    EXPECT_EQ(h.store().getIntegerForKey(kKeyCurStageId, -1), 2);
    // The chosen station is still stored, at the end of the walk; it is the visit that goes
    // unrecorded.
    EXPECT_EQ(h.store().getIntegerForKey(kKeyPlayGameId, -1), 1);
    // After 30 frames the running scene is already the transition to the reminder, so the map is
    // taken from the bottom of the stack.
    EXPECT_EQ(blinkingStations(h.director()->sceneStack().front().get()), std::vector<int>{3});
}

struct WalkCase {
    const char* name;
    bool viaLevelButton;
};

class MapWalk : public ::testing::TestWithParam<WalkCase> {};

// The tap lands on frame 0 (its release); the 30th update of the walk is frame 29.
TEST_P(MapWalk, SecondTapIgnoredAndReminderSlidesInAfterThirtyFrames) {
    SceneHarness h(480, 800);
    // Every station is open and none blinks, so a tap that is ignored below is ignored because of
    // the walk and not because the station is closed.
    writeStore(h, {8, 10, 7, 20, 0, 4445});
    h.run(FT_MapScene::scene());
    h.step();
    engine::Scene* mapScene = h.running();
    FT_MapScene* map = mapOf(mapScene);

    const engine::Node* first = GetParam().viaLevelButton ? levelButton(map, 4) : picture(map, 4);
    const engine::Vec2 c = SceneHarness::centreOf(first);
    h.down(c.x, c.y);
    h.up(c.x, c.y);  // frame 0
    EXPECT_EQ(clickSounds(h), 1);
    // The target is set as soon as the tap is released, while the stored station changes when the
    // walk ends. The checks at frames 28 and 29 hold the two apart.
    EXPECT_EQ(goGameId, 4);

    h.step(9);
    tapNode(h, picture(map, 6));  // frames 10 and 11
    EXPECT_EQ(clickSounds(h), 1);
    EXPECT_EQ(goGameId, 4);

    // Nine steps and the two frames of the second tap have led to frame 11, so 17 more reach the
    // last frame before the walk ends.
    h.step(28 - 11);  // frame 28
    EXPECT_EQ(h.running(), mapScene);
    EXPECT_EQ(h.store().getIntegerForKey(kKeyPlayGameId, -1), 0);

    h.step();  // frame 29
    auto* t = dynamic_cast<engine::TransitionScene*>(h.running());
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->getDuration(), 0.2f);
    EXPECT_EQ(h.store().getIntegerForKey(kKeyPlayGameId, -1), 4);
    engine::Scene* reminder = t->getInScene();
    EXPECT_EQ(SceneHarness::findByClass(reminder, "FT_Reminder").size(), 1u);
    // Name images count from 1, so station 4 shows name5.png.
    EXPECT_FALSE(SceneHarness::findByImage(reminder, "name5.png").empty());

    // From below the screen up to its place, over 12 frames.
    const float startY = reminder->getPositionY();
    EXPECT_LT(startY, 0.0f);
    h.step(6);
    EXPECT_GT(reminder->getPositionY(), startY);
    EXPECT_LT(reminder->getPositionY(), 0.0f);
    // 11 of the 12 frames that make 0.2 s have now passed, so the transition must still be
    // running; the next step hands over to the reminder.
    h.step(5);
    EXPECT_NE(h.running(), reminder);
    h.step();
    EXPECT_EQ(h.running(), reminder);
    // Compared exactly: the slide has to end on its place, not merely close to it.
    EXPECT_EQ(reminder->getPositionY(), 0.0f);
    EXPECT_EQ(SceneHarness::findByImage(mapScene, "xman.png").front()->getPosition(),
              stationPosition(4));
}

INSTANTIATE_TEST_SUITE_P(Taps, MapWalk,
                         ::testing::Values(WalkCase{"Picture", false},
                                           WalkCase{"LevelButton", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MapScene, ReminderBackReturnsToTheSameMapIdle) {
    SceneHarness h(480, 800);
    writeStore(h, {8, 10, 7, 20, 0, 4445});
    h.run(FT_MapScene::scene());
    h.step();
    engine::Scene* mapScene = h.running();
    FT_MapScene* map = mapOf(mapScene);

    tapNode(h, picture(map, 2));
    // 29 frames until the reminder starts to slide in and 12 until it is the running scene.
    h.step(29 + 12);
    ASSERT_FALSE(SceneHarness::findByClass(h.running(), "FT_Reminder").empty());
    h.tapImage("back1.png");
    // The pointer comparison shows that the old map is uncovered again, not replaced by a new one,
    // so the figure's position must have been kept up by the walk itself.
    EXPECT_EQ(h.running(), mapScene);
    EXPECT_EQ(h.director()->sceneStack().size(), 1u);
    EXPECT_EQ(SceneHarness::findByImage(mapScene, "xman.png").front()->getPosition(),
              stationPosition(2));

    // Idle: the next tap is heard and walks again.
    tapNode(h, picture(map, 5));
    EXPECT_EQ(clickSounds(h), 2);
    h.step(29);
    auto* t = dynamic_cast<engine::TransitionScene*>(h.running());
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(SceneHarness::findByImage(t->getInScene(), "name6.png").empty());
}

TEST(MapScene, AsksForTheBannerAndTheExitDialogOfTheHost) {
    SceneHarness h(480, 800);
    // Cleared before the map is built, because building and entering it already call the host.
    HostBridge::clearCallLog();
    h.run(FT_MapScene::scene());
    h.step();
    engine::Scene* mapScene = h.running();
    h.back();
    h.step(40);

    std::vector<std::string> calls;
    for (const HostCallRecord& r : HostBridge::callLog())
        calls.push_back(r.name + "(" + r.argument + ")");
    // Comparing the whole list fixes the order of the calls and rules out further ones during the
    // 40 frames after the back key.
    EXPECT_EQ(calls, (std::vector<std::string>{"showAD(false)", "logFlurryEvent(FT_MapScene)",
                                               "showExitConfirmDlg()"}));
    EXPECT_EQ(h.running(), mapScene);
    EXPECT_EQ(clickSounds(h), 0);
}

// ---------------------------------------------------------------------------------------
// The scene stack stays bounded: a new map drops what it covers.

struct ReturnCase {
    const char* name;
    bool fade;
};

class MapReturn : public ::testing::TestWithParam<ReturnCase> {};

// Each round piles up map, reminder and an empty scene, then replaces the top one with a new map.
// Without the clean-up the stack would keep the two scenes underneath and grow by two every round.
TEST_P(MapReturn, NewMapDropsTheScenesBelowIt) {
    SceneHarness h(480, 800);
    writeStore(h, {8, 10, 7, 20, 0, 4445});
    h.run(FT_MapScene::scene());
    h.step();

    std::int64_t steadyObjects = 0;
    for (int round = 0; round < 6; ++round) {
        // From the second round on the figure already stands at station 2, and the walk still
        // takes its full time, so the frame count holds for every round.
        tapNode(h, picture(mapOf(h.running()), 2));
        h.step(29 + 12);
        ASSERT_FALSE(SceneHarness::findByClass(h.running(), "FT_Reminder").empty());
        // Stand-in for a finished round: something pushed over the reminder, then a new map.
        h.director()->pushScene(engine::Scene::create());
        h.step();
        ASSERT_EQ(h.director()->sceneStack().size(), 3u);
        engine::Scene* next = FT_MapScene::scene();
        h.director()->replaceScene(GetParam().fade ? engine::TransitionFade::create(0.2f, next)
                                                   : next);
        // The fade lasts 0.2 s, or 12 frames; two more leave room for the handover to the new map.
        h.step(GetParam().fade ? 14 : 1);
        ASSERT_EQ(h.running(), next);
        EXPECT_EQ(h.director()->sceneStack().size(), 1u);
        // Taken after one whole cycle has already passed. Rounds 2 to 5 must match it exactly, so
        // even a single object kept per round shows up.
        if (round == 1) steadyObjects = engine::Object::liveObjects();
        if (round > 1) {
            EXPECT_EQ(engine::Object::liveObjects(), steadyObjects) << "round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, MapReturn,
                         ::testing::Values(ReturnCase{"Replace", false}, ReturnCase{"Fade", true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
