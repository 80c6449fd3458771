// The title scene: layout on a tall and on a 3:4 screen, the portal's entrance and badge,
// the music switch, play into the map, the portal and the back key.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/ControlButton.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "flow/SHQorviSprite.hpp"
#include "flow/StartScene.hpp"
#include "shell/bridge/GameSharedService.hpp"
#include "shell/bridge/HostBridge.hpp"
#include "support/SceneHarness.hpp"

namespace {

using test::SceneHarness;

// Reports a failure unless exactly one node shows the picture, but lets the test go on: the ASSERT
// macros cannot be used in a function that returns a value. With duplicates the first node is
// returned, with none a null pointer.
engine::Node* only(engine::Node* root, const std::string& image) {
    auto nodes = SceneHarness::findByImage(root, image);
    EXPECT_EQ(nodes.size(), 1u) << image;
    return nodes.empty() ? nullptr : nodes.front();
}

// The node's anchor point on the canvas.
engine::Vec2 anchorOnCanvas(const engine::Node* n) {
    // The anchor is taken in the node's own space and carried through all its parents, so the
    // scale and offset of the layers are included; getPosition() would give parent coordinates
    // only.
    return n->convertToWorldSpace(n->getAnchorPointInPoints());
}

// The cast relies on the class name just searched for. A second control button on the title would
// make this helper fail, even if the portal itself is unchanged.
engine::ControlButton* portalOf(engine::Node* root) {
    auto nodes = SceneHarness::findByClass(root, "engine::ControlButton");
    EXPECT_EQ(nodes.size(), 1u);
    return nodes.empty() ? nullptr : static_cast<engine::ControlButton*>(nodes.front());
}

// Flattens each record to its name, plus a space and the argument if there is one: "showAD false",
// but plain "openQorviUrl". Tests compare the whole list, so an extra call or another order fails
// too.
std::vector<std::string> hostCalls() {
    std::vector<std::string> out;
    for (const HostCallRecord& r : HostBridge::callLog()) {
        out.push_back(r.name + (r.argument.empty() ? "" : " " + r.argument));
    }
    return out;
}

class StartSceneTest : public ::testing::Test {
protected:
    // The call log outlives a single test, so calls left by an earlier one would show up in the
    // exact lists compared below.
    StartSceneTest() { HostBridge::clearCallLog(); }
    // The switch is process-wide; every test starts with the music on, like a new process.
    ~StartSceneTest() override { GameSharedService::getGameInstance()->setMusicOn(true); }
};

// Positions are in canvas units, not pixels. The canvas is 320 wide: 480x800 gives a height of
// 533.33 and 768x1024 gives 426.67, where f = 426.67 / 480 = 0.8889 and contentX = (320 - 320 *
// 0.8889) / 2 = 17.78.
struct LayoutCase {
    int widthPx, heightPx;
    float f;  // the uniform scale of every layer
    engine::Vec2 title, ren1, ren2, play;
    float contentX;  // where the centred title layer starts
};

}  // namespace

// The title hangs 144 units below the top edge, scaled by f: 533.33 - 144 = 389.33 on 480x800, and
// 426.67 - 128 = 298.67 on 3:4. The play button stands 192 units above the bottom, which becomes
// 170.67 on 3:4.
TEST_F(StartSceneTest, EdgesHoldTheirContentOnTallAndOn34Screens) {
    const LayoutCase cases[] = {
        // Tall: the title and the switch at the top edge, the rest at the bottom edge.
        {480, 854, 1.0f, {160, 425.33f}, {64, 0}, {256, 0}, {160, 192}, 0},
        {480, 800, 1.0f, {160, 389.33f}, {64, 0}, {256, 0}, {160, 192}, 0},
        // 3:4: everything shrinks to 0.889; the title and top layers are centred.
        {768, 1024, 0.8889f, {160.0f, 298.67f}, {74.67f, 0}, {245.33f, 0}, {160, 170.67f}, 17.78f},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.widthPx) + "x" + std::to_string(c.heightPx));
        // Each case needs a harness of its own, since the screen size is fixed when the harness is
        // built.
        SceneHarness h(c.widthPx, c.heightPx);
        h.run(StartScene::scene());
        h.step(130);  // past the portal's entrance
        engine::Node* root = h.running();
        const engine::Size canvas = h.canvas();

        const auto near = [](engine::Vec2 got, engine::Vec2 want, const char* what) {
            EXPECT_NEAR(got.x, want.x, 0.02f) << what;
            EXPECT_NEAR(got.y, want.y, 0.02f) << what;
        };
        near(anchorOnCanvas(only(root, "title.png")), c.title, "title");
        near(anchorOnCanvas(only(root, "ren1.png")), c.ren1, "left figure");
        near(anchorOnCanvas(only(root, "ren2.png")), c.ren2, "right figure");
        near(SceneHarness::centreOf(only(root, "start1.png")), c.play, "play button");

        // The switch's box touches the top edge and keeps 30 % of its width to the right.
        const engine::Rect sound = only(root, "sound1.png")->boundingBoxInWorld();
        EXPECT_NEAR(sound.maxY(), canvas.height, 0.02f);
        // With f = 1 the right edge lies at 320 - 13.2 = 306.8; on 3:4 it is 17.78 + 306.8 *
        // 0.8889 = 290.49.
        EXPECT_NEAR(sound.maxX(), c.contentX + (320 - 0.3f * 44) * c.f, 0.02f);

        // The portal rests at 80 % with its centre where its full-size box would touch the
        // lower-right corner of the title layer.
        engine::ControlButton* portal = portalOf(root);
        ASSERT_NE(portal, nullptr);
        EXPECT_FLOAT_EQ(portal->getScale(), 0.8f);
        // Half of the full 90 units is 45, so the centre is (275, 45) on a tall screen and
        // (262.22, 40) on 3:4. The resting scale of 0.8 shrinks the box around this point and does
        // not move it.
        near(anchorOnCanvas(portal), {c.contentX + (320 - 45) * c.f, 45 * c.f}, "portal");
        EXPECT_NEAR(portal->boundingBoxInWorld().size.width, 90 * 0.8f * c.f, 0.02f);

        const engine::Node* bg = only(root, "bg.png");
        // On 3:4 the canvas is only 426.67 high while the background keeps 480, so it reaches past
        // the screen there.
        EXPECT_NEAR(bg->boundingBoxInWorld().size.height, std::max(canvas.height, 480.0f), 0.05f)
            << "the background covers the screen";
    }
}

TEST_F(StartSceneTest, PortalEntersAfterOneSecondWithABounceAndCarriesTheBadge) {
    SceneHarness h(480, 800);
    h.run(StartScene::scene());
    engine::ControlButton* portal = portalOf(h.running());
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->getZOrder(), 10);
    EXPECT_EQ(portal->getPreferredSize(), engine::Size(90, 90));

    // Ranges are used while the scale is moving, so the test fixes the course of the bounce
    // without tying it to an exact easing curve; the frames at rest have equal bounds.
    struct Moment {
        int frame;
        float low, high;  // the portal's scale lies in [low, high]
    };
    const Moment moments[] = {
        {1, 0, 0},          {57, 0, 0},  // unseen during the first second
        {66, 0.2f, 0.8f},                // growing
        {72, 0.95f, 1.0f},               // full size at 1.2 s
        {78, 0.85f, 0.95f},              // settling
        {90, 0.8f, 0.8f},   {200, 0.8f, 0.8f},
    };
    int frame = 0;
    for (const Moment& m : moments) {
        // Moments hold absolute frames, so they must be listed in rising order for the difference
        // to be a valid step.
        h.step(m.frame - frame);
        frame = m.frame;
        EXPECT_GE(portal->getScale(), m.low - 1e-4f) << "frame " << m.frame;
        EXPECT_LE(portal->getScale(), m.high + 1e-4f) << "frame " << m.frame;
    }

    // The search starts at the portal, not at the scene, because the badge must be its descendant
    // to grow and settle with it.
    auto badges = SceneHarness::findByClass(portal, "SHQorviSprite");
    ASSERT_EQ(badges.size(), 1u);
    auto* badge = static_cast<SHQorviSprite*>(badges.front());
    EXPECT_EQ(badge->getParent(), portal);
    EXPECT_FLOAT_EQ(badge->getRadius(), 36.0f);
    // A delay of 1.4 s is 84 frames, so the letters stay at scale 0 until the portal has passed
    // its full size on frame 72.
    EXPECT_FLOAT_EQ(badge->getAnimStartDelay(), 1.4f);
    EXPECT_FLOAT_EQ(badge->getOffsetAlpha(), 0.0f);
    // This is the centre of the 90x90 button in the portal's own coordinates.
    EXPECT_EQ(badge->getPosition(), engine::Vec2(45, 45));
    EXPECT_EQ(badge->getChildrenCount(), SHQorviSprite::kLetterCount);
}

// The fixture cleared the log before the scene was built, so this is the complete list of host
// calls from building and the first frame, in order.
TEST_F(StartSceneTest, BuildingAsksForTheBannerAndLogsTheScene) {
    SceneHarness h(480, 800);
    h.run(StartScene::scene());
    h.step();
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showAD false", "logFlurryEvent StartScene"}));
}

TEST_F(StartSceneTest, PortalOpensTheHostsPortalAndStaysOnTheTitle) {
    SceneHarness h(480, 800);
    engine::Scene* title = StartScene::scene();
    h.run(title);
    // Two seconds take the portal past its entrance; during the first second its scale is 0 and
    // there is nothing to hit.
    h.step(120);
    // Drops the banner and scene calls made while building, so that only the tap's own call is
    // left to compare.
    HostBridge::clearCallLog();
    const engine::Vec2 c = SceneHarness::centreOf(portalOf(title));
    h.tap(c.x, c.y);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"openQorviUrl"}));
    EXPECT_EQ(h.running(), title);
    // rfind with position 0 matches only at the start of the string, so this asks whether the
    // latest audio call begins with "playEffect".
    EXPECT_TRUE(h.audioCalls().empty() || h.audioCalls().back().rfind("playEffect", 0) != 0)
        << "the portal makes no sound";
}

TEST_F(StartSceneTest, SoundSwitchStopsAndRestartsTheTuneAndShowsItsState) {
    SceneHarness h(480, 800);
    h.run(StartScene::scene());
    h.step(120);
    // The picture found is a child of the menu item, hence the parent. The item is kept and its
    // pictures are read anew after each press, since the press changes them.
    auto* item = static_cast<engine::MenuItemImage*>(only(h.running(), "sound1.png")->getParent());
    ASSERT_NE(item, nullptr);
    const auto images = [&] {
        return item->getNormalImage()->resourceName() + " " +
               item->getSelectedImage()->resourceName();
    };
    const engine::Vec2 c = SceneHarness::centreOf(item);
    struct Press {
        std::vector<std::string> audio;
        bool musicOn;
        std::string images;
    };
    // Audio entries are a name, a space and an argument, so a call without an argument ends in a
    // space. The third press repeats the first to show that the switch goes on alternating.
    const Press presses[] = {
        {{"stopBackgroundMusic "}, false, "sound3.png sound3.png"},
        {{"playBackgroundMusic game.mp3"}, true, "sound1.png sound2.png"},
        {{"stopBackgroundMusic "}, false, "sound3.png sound3.png"},
    };
    for (const Press& p : presses) {
        // Only the entries added after this point belong to the press; earlier ones, such as those
        // from building the title, are left out of the comparison.
        const std::size_t before = h.audioCalls().size();
        h.tap(c.x, c.y);
        const std::vector<std::string> all = h.audioCalls();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
                  p.audio)
            << "no click sound either";
        EXPECT_EQ(GameSharedService::getGameInstance()->musicOn(), p.musicOn);
        EXPECT_EQ(images(), p.images);
    }
}

TEST_F(StartSceneTest, MusicOffIsShownByATitleBuiltLater) {
    // Must come before the scene is built, because the test is about the state the title takes
    // over at that moment.
    GameSharedService::getGameInstance()->setMusicOn(false);
    SceneHarness h(480, 800);
    engine::Scene* title = StartScene::scene();
    h.run(title);
    h.step();
    EXPECT_TRUE(SceneHarness::findByImage(title, "sound1.png").empty());
    EXPECT_EQ(SceneHarness::findByImage(title, "sound3.png").size(), 1u);
    for (const std::string& call : h.audioCalls()) {
        EXPECT_EQ(call.rfind("playBackgroundMusic", 0), std::string::npos) << call;
    }
}

TEST_F(StartSceneTest, PlayReplacesTheTitleWithTheMap) {
    SceneHarness h(480, 800);
    engine::Scene* title = StartScene::scene();
    h.run(title);
    h.step(10);
    h.tapImage("start1.png");
    // The director gets one more frame to finish the change of scene before the running scene is
    // read.
    h.step();
    // The old title may be released once it is replaced, so from here on its pointer is only
    // compared and must not be followed.
    EXPECT_NE(h.running(), title);
    EXPECT_EQ(SceneHarness::findByClass(h.running(), "FT_MapScene").size(), 1u);
    EXPECT_EQ(h.director()->sceneStack().size(), 1u) << "replaced, not pushed";
    const std::vector<std::string> audio = h.audioCalls();
    EXPECT_EQ(std::count(audio.begin(), audio.end(), "playEffect sub_button.wav"), 1);
}

TEST_F(StartSceneTest, BackAsksForTheExitDialogAndKeepsTheTitle) {
    SceneHarness h(480, 800);
    engine::Scene* title = StartScene::scene();
    h.run(title);
    h.step(5);
    // Without this the calls made while building the title would stand before the dialog request
    // and break the exact comparison.
    HostBridge::clearCallLog();
    h.back();
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showExitConfirmDlg"}));
    EXPECT_EQ(h.running(), title);
}
