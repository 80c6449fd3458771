/*
 * Adds up the active child's play time for the day and builds the screen that ends a session once
 * the limit is reached. isDue() is static and sums the recorded rounds since local midnight, so it
 * can be asked before any screen exists. scene() lays the card layer over a background, and both
 * the OK button and the back key end in ok(), which goes on to the title.
 */
#include "flow/FT_BreakScene.hpp"

#include <cstdint>

#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "flow/FT_Family.hpp"
#include "flow/FT_RoundHistory.hpp"
#include "flow/StartScene.hpp"
#include "toolkit/FitPlacement.hpp"
#include "toolkit/FitnessUtil.hpp"
#include "toolkit/SHBgLayer.hpp"

namespace {

constexpr float kW = 320;
constexpr float kH = 480;
constexpr std::int64_t kDaySeconds = 86400;

}  // namespace

bool FT_BreakScene::isDue() {
    const FT_Child child = FT_Family::activeChild();
    if (child.settings.dailyLimitMinutes <= 0) return false;
    // Made for its clock alone: just playedAt and utcOffsetMinutes are read from this record.
    const FT_RoundRecord now = FT_RoundHistory::now(0, true, 0, 0, 0, 0);
    const std::int64_t local = now.playedAt + std::int64_t{now.utcOffsetMinutes} * 60;
    // The second modulo keeps the result within 0 to 86399 even when local is negative. With
    // playedAt 90000 and an offset of -120 minutes, local is 82800 and the history is read from
    // 7200, which is midnight two hours behind UTC.
    const std::int64_t sinceMidnight = ((local % kDaySeconds) + kDaySeconds) % kDaySeconds;
    // A round counts to the day it ended on; the history is read newest first and stops at
    // midnight, so a year of rounds costs nothing here.
    std::int64_t seconds = 0;
    for (const FT_RoundRecord& r :
         FT_RoundHistory::of(child.id, now.playedAt - sinceMidnight).rounds) {
        seconds += r.activeSeconds;
    }
    // Reaching the limit exactly counts: at 15 minutes, 899 seconds is not due and 900 is.
    return seconds >= std::int64_t{child.settings.dailyLimitMinutes} * 60;
}

engine::Scene* FT_BreakScene::scene() {
    auto* scene = engine::Scene::create();
    scene->addChild(SHBgLayer::layerWithFile("bg.png"), 0);
    if (FT_BreakScene* layer = FT_BreakScene::create()) scene->addChild(layer, 1);
    return scene;
}

FT_BreakScene* FT_BreakScene::create() { return engine::createAutoreleased<FT_BreakScene>(); }

bool FT_BreakScene::init() {
    if (!FT_BaseLayer::init()) return false;
    // The card stands in the middle of any screen, at the title's scale.
    ft::placeFitted(this, {kW, kH}, {0.5f, 0.5f});
    engine::Sprite* card = engine::Sprite::create("breakcard.png");
    card->setPosition(160, 250);
    addChild(card, 0);
    auto* item = engine::MenuItemImage::create("pok1.png", "pok2.png", this,
                                               menu_selector(FT_BreakScene::ok));
    auto* menu = engine::Menu::create(item);
    menu->setPosition(160, 124);
    addChild(menu, 1);
    return true;
}

void FT_BreakScene::ok(engine::Object*) {
    engine::AudioEngine::shared().playEffect("sub_button.wav");
    engine::Director::getInstance()->replaceScene(StartScene::scene());
}

void FT_BreakScene::keyBackClicked() { ok(nullptr); }
