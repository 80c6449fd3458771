/*
 * Shows one face button per child and, on a tap, makes that child the active one, brings the
 * background music in line with that child's setting and opens the map. init() lays the faces out
 * in one or two centred rows and stores each child's id in its button's tag. pickChild() reads the
 * id back from the tag, so both must go through faceTag().
 */
#include "flow/FT_WhoIsPlaying.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Sprite.hpp"
#include "flow/FT_Family.hpp"
#include "flow/FT_MapScene.hpp"
#include "shell/bridge/GameSharedService.hpp"

namespace {

constexpr float kCardX = 160;
constexpr float kCardY = 178;
constexpr float kHeadingY = 246;
// One row for up to three children, two rows for more.
constexpr float kOneRowY = 154;
constexpr float kRowY[2] = {186, 116};
constexpr float kColumnGap = 85;

}  // namespace

FT_WhoIsPlaying* FT_WhoIsPlaying::create() { return engine::createAutoreleased<FT_WhoIsPlaying>(); }

bool FT_WhoIsPlaying::init() {
    if (!engine::Layer::init()) return false;
    engine::Sprite* card = engine::Sprite::create("familycard.png");
    card->setPosition(kCardX, kCardY);
    addChild(card, 0);
    engine::Sprite* heading = engine::Sprite::create("whoplaying.png");
    heading->setPosition(kCardX, kHeadingY);
    addChild(heading, 1);

    const std::vector<FT_Child> children = FT_Family::children();
    const int count = static_cast<int>(children.size());
    // Rounding up keeps four or more children to two rows, so row stays a valid index into kRowY.
    // Five children give perRow 3: the last, i = 4, has row 1, column 1 and inRow 2, and lands at
    // x = 160 + 0.5 * 85 = 202.5, y = 116. With no children the loop is skipped, so nothing is
    // divided by a perRow of 0.
    const int perRow = count <= 3 ? count : (count + 1) / 2;
    auto* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int inRow = std::min(perRow, count - row * perRow);
        const int column = i - row * perRow;
        const std::string stem = "face" + std::to_string(children[i].face + 1);
        auto* item =
            engine::MenuItemImage::create((stem + ".png").c_str(), (stem + "_2.png").c_str(), this,
                                          menu_selector(FT_WhoIsPlaying::pickChild));
        item->setTag(faceTag(children[i].id));
        item->setPosition(kCardX + (column - 0.5f * static_cast<float>(inRow - 1)) * kColumnGap,
                          count <= 3 ? kOneRowY : kRowY[row]);
        menu->addChild(item);
    }
    addChild(menu, 2);
    return true;
}

void FT_WhoIsPlaying::pickChild(engine::Object* sender) {
    auto* item = static_cast<engine::Node*>(sender);
    const int id = item->getTag() - faceTag(0);
    engine::AudioEngine::shared().playEffect("sub_button.wav");
    // A store that cannot be written keeps the child playing until now; the map shows
    // whose progress that is.
    FT_Family::switchTo(id);
    // The parent's sound setting for this child, as the title's switch would set it.
    GameSharedService* shared = GameSharedService::getGameInstance();
    // Read after the switch, so it is the setting of whoever is active now, even if the switch did
    // not take. Music that already matches is left alone rather than restarted.
    const bool sound = FT_Family::activeChild().settings.sound;
    if (sound != shared->musicOn()) {
        if (sound) {
            engine::AudioEngine::shared().playBackgroundMusic("game.mp3", true);
        } else {
            engine::AudioEngine::shared().stopBackgroundMusic();
        }
        shared->setMusicOn(sound);
    }
    engine::Director::getInstance()->replaceScene(FT_MapScene::scene());
}
