// The lock button of the action games: unlocked from the start and a plain three-image
// button in a menu.

#include <gtest/gtest.h>

#include "engine/scene/Menu.hpp"
#include "support/SceneHarness.hpp"
#include "toolkit/SHMenuLockItemImage.hpp"

namespace {

// Counts the callbacks and remembers the sender as a bare pointer, which is compared but not
// followed.
class Receiver : public engine::Object {
public:
    void pressed(engine::Object* sender) {
        ++presses;
        last = sender;
    }
    int presses = 0;
    engine::Object* last = nullptr;
};

}  // namespace

TEST(SHMenuLockItemImageTest, UnlockedButtonWithThreeImagesCallsBackWithItself) {
    test::SceneHarness h(480, 800);
    engine::Ref<Receiver> receiver(new Receiver());
    // The new object starts with one reference and the Ref adds its own. Dropping the first leaves
    // the Ref as sole owner, so the receiver lives until the test ends.
    receiver->release();
    SHMenuLockItemImage* item = SHMenuLockItemImage::createLockItem(
        "start1.png", "start2.png", "start1.png", receiver.get(), menu_selector(Receiver::pressed));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isLocked());
    EXPECT_NE(item->getNormalImage(), nullptr);
    EXPECT_NE(item->getSelectedImage(), nullptr);
    EXPECT_NE(item->getDisabledImage(), nullptr);
    EXPECT_GT(item->getContentSize().width, 0.0f);

    item->setPosition(160, 200);
    auto* menu = engine::Menu::create(item);
    // With the menu at the origin, the item's position inside it is also its place on the canvas,
    // so the tap at (160, 200) hits it.
    menu->setPosition(0, 0);
    auto* scene = engine::Scene::create();
    scene->addChild(menu);
    h.run(scene);
    h.step();
    h.tap(160, 200);
    EXPECT_EQ(receiver->presses, 1);
    EXPECT_EQ(receiver->last, item);

    item->setEnabled(false);
    // The same tap worked a moment ago, so an unchanged count can be put down to the disabled
    // state.
    h.tap(160, 200);
    EXPECT_EQ(receiver->presses, 1);
}
