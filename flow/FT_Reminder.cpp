#include "flow/FT_Reminder.hpp"

#include <string>

#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "shell/bridge/PXAD.hpp"
#include "toolkit/FT_BgLayer.hpp"
#include "toolkit/FitnessUtil.hpp"
#include "toolkit/SHUtilities.hpp"

namespace {

constexpr const char* kClickSound = "sub_button.wav";

engine::Sprite* uiSprite(const std::string& name) {
    return engine::Sprite::create(FitnessUtil::getUICommonPath(name.c_str()));
}

engine::Scene* gameScene(int gameId) {
    if (gameId < 1 || gameId > FT_StationId::kCount) return nullptr;
    const FT_SceneFactory factory =
        FT_StationRegistry::station(FT_StationId::fromGameId(gameId)).scene;
    return factory ? factory() : nullptr;
}

}  // namespace

engine::Scene* FT_Reminder::scene(int gameId) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(FT_BgLayer::layerWithFile(FitnessUtil::getUICommonPath("bg.png")), 0);
    FT_Reminder* layer = FT_Reminder::create();
    scene->addChild(layer->m_contentLayer.get(), 20);
    layer->m_contentLayer.reset();
    scene->addChild(layer, 1);
    layer->m_gameId = gameId;
    layer->initReminderLayer();
    return scene;
}

FT_Reminder* FT_Reminder::create() { return engine::createAutoreleased<FT_Reminder>(); }

bool FT_Reminder::init() {
    PXAD::showAD(false);
    if (!FT_BaseLayer::init()) return false;
    m_layoutSize = engine::Size{320.0f, 480.0f};
    m_contentLayer = engine::Layer::create();
    m_content = m_contentLayer.get();
    SHUtilities::scaleLayerToLeftTop(m_content, m_layoutSize);
    return true;
}

void FT_Reminder::initReminderLayer() {
    const float h = m_layoutSize.height;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Horizontal positions follow the window as the content layer sees it. On screens of
    // 2:3 and taller that is the 320-unit layout itself; on wider ones the layer shrinks
    // and hangs from the left, and a fixed 320 would end the header band short of the right
    // edge, leave the next button off its corner and the page off centre.
    const float scale = m_content->getScale();
    const float w = scale > 0.0f ? win.width / scale : m_layoutSize.width;

    engine::Sprite* bar = uiSprite("bar.png");
    const engine::Size barSize = bar->getContentSize();
    bar->setPosition(0.5f * w, h - 0.5f * barSize.height);
    if (barSize.width > 0.0f) bar->setScaleX(w / barSize.width);
    m_content->addChild(bar, 0);

    engine::Sprite* name = uiSprite("name" + std::to_string(m_gameId) + ".png");
    name->setPosition(0.5f * w, h - 0.5f * name->getContentSize().height);
    m_content->addChild(name, 0);

    engine::Sprite* howTo = uiSprite("reminder" + std::to_string(m_gameId) + ".png");
    howTo->setPosition(0.5f * w, 0.5f * h);
    m_content->addChild(howTo, 0);

    const std::string back1 = FitnessUtil::getUICommonPath("back1.png");
    const std::string back2 = FitnessUtil::getUICommonPath("back2.png");
    engine::MenuItemImage* back = engine::MenuItemImage::create(
        back1.c_str(), back2.c_str(), this, menu_selector(FT_Reminder::closeLayer));
    const engine::Size backSize = back->getContentSize();
    back->setPosition(0.5f * backSize.width, h - 0.4f * backSize.height);

    const std::string next1 = FitnessUtil::getUICommonPath("next1.png");
    engine::MenuItemImage* next = engine::MenuItemImage::create(
        next1.c_str(), next1.c_str(), this, menu_selector(FT_Reminder::closeReminder));
    next->setPosition(w - 0.5f * backSize.width, back->getPositionY());

    engine::Menu* menu = engine::Menu::create(back, next);
    menu->setPosition(0, 0);
    m_content->addChild(menu, 0);
}

void FT_Reminder::closeLayer(engine::Object*) {
    // Taps are handled before timers within a frame: a start due in this same frame would
    // still fire after the pop and replace the map with the game.
    unschedule(schedule_selector(FT_Reminder::closeScene));
    engine::Director::getInstance()->popScene();
}

void FT_Reminder::closeReminder(engine::Object* sender) {
    if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) item->setEnabled(false);
    engine::AudioEngine::shared().playEffect(kClickSound);
    scheduleOnce(schedule_selector(FT_Reminder::closeScene), kStartDelaySeconds);
}

void FT_Reminder::closeScene(float) {
    engine::Scene* game = gameScene(m_gameId);
    if (!game) {
        engine::log("FT_Reminder: no scene for game id %d yet", m_gameId);
        return;
    }
    engine::Director::getInstance()->replaceScene(game);
}
