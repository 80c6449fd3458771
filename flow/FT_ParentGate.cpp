/*
 * Leads to the parent page through two steps: holding a button for a set number of frames, then
 * solving a small sum. Each step has its own node, and one of the two is visible at a time.
 * Touches and update() drive the hold, menu items drive the sum, and the right answer replaces the
 * scene. Letting go early or answering wrongly returns to showHold(), which resets the first step
 * and empties the second.
 */
#include "flow/FT_ParentGate.hpp"

#include <string>

#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/ProgressTimer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "flow/FT_ParentPage.hpp"
#include "flow/StartScene.hpp"
#include "toolkit/FT_ImageLabelSprite.hpp"
#include "toolkit/FitPlacement.hpp"
#include "toolkit/FitnessUtil.hpp"
#include "toolkit/SHBgLayer.hpp"

namespace {

constexpr float kW = 320;
constexpr float kH = 480;

engine::Sprite* at(engine::Node* parent, const char* image, float x, float y, int z = 1) {
    engine::Sprite* s = engine::Sprite::create(image);
    s->setPosition(x, y);
    parent->addChild(s, z);
    return s;
}

FT_ImageLabelSprite* number(engine::Node* parent, int value, float x, float y) {
    FT_ImageLabelSprite* label =
        FT_ImageLabelSprite::digitLabel("scoreNum_", &FitnessUtil::getUICommonPath);
    // Digit labels stand on their position; the glyphs are 28 units tall.
    label->setPosition(x, y - 14);
    label->setNumber(value, FT_ImageLabelSpriteTextAlignmentCenter);
    parent->addChild(label, 2);
    return label;
}

}  // namespace

engine::Scene* FT_ParentGate::scene() {
    auto* scene = engine::Scene::create();
    scene->addChild(SHBgLayer::layerWithFile("bg.png"), 0);
    // If the layer cannot be created, the scene is still returned with its background alone.
    if (FT_ParentGate* layer = FT_ParentGate::create()) scene->addChild(layer, 1);
    return scene;
}

FT_ParentGate* FT_ParentGate::create() { return engine::createAutoreleased<FT_ParentGate>(); }

bool FT_ParentGate::init() {
    if (!FT_BaseLayer::init()) return false;
    // The card stands in the middle of any screen, at the title's scale.
    ft::placeFitted(this, {kW, kH}, {0.5f, 0.5f});

    at(this, "gatecard.png", 160, 250, 0);
    at(this, "gatetitle.png", 160, 370);
    at(this, "gatenote1.png", 160, 142);
    at(this, "gatenote2.png", 160, 126);
    auto* backItem = engine::MenuItemImage::create(FitnessUtil::getUICommonPath("back1.png"),
                                                   FitnessUtil::getUICommonPath("back2.png"), this,
                                                   menu_selector(FT_ParentGate::back));
    auto* backMenu = engine::Menu::create(backItem);
    backMenu->setPosition(40, 440);
    addChild(backMenu, 3);

    m_holdPart = engine::Node::create();
    addChild(m_holdPart, 1);
    at(m_holdPart, "gatehold.png", 160, 330);
    m_holdButton = at(m_holdPart, "gatebtn1.png", 160, 260);
    // The pressed picture lies exactly over the button, one layer up, and is shown or hidden
    // instead of swapping the button's image.
    m_holdPressed = at(m_holdPart, "gatebtn2.png", 160, 260, 2);
    at(m_holdPart, "gatebar.png", 160, 200);
    engine::Sprite* fill = engine::Sprite::create("gatebar1.png");
    m_holdBar = engine::ProgressTimer::create(fill);
    // The bar fills from the left, along x alone.
    m_holdBar->setMidpoint({0, 0});
    m_holdBar->setBarChangeRate({1, 0});
    m_holdBar->setPercentage(0);
    m_holdBar->setPosition(160, 200);
    m_holdPart->addChild(m_holdBar, 2);

    m_sumPart = engine::Node::create();
    addChild(m_sumPart, 1);
    // Runs after both parts and the bar exist, since it touches them all; the screen therefore
    // opens in the same state that a failed try returns to.
    showHold();
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void FT_ParentGate::showHold() {
    m_holding = false;
    m_heldFrames = 0;
    m_holdBar->setPercentage(0);
    m_holdPressed->setVisible(false);
    m_holdPart->setVisible(true);
    // showSum() adds a complete set of sprites each time, so the old sum must go or the next one
    // would be drawn on top of it.
    m_sumPart->removeAllChildren();
    m_sumPart->setVisible(false);
}

void FT_ParentGate::showSum() {
    m_holdPart->setVisible(false);
    m_sumPart->setVisible(true);
    // The smallest sum is 3 + 2 = 5, so even the lowest answer, two below it, stays positive.
    m_a = FitnessUtil::createRandomInt(3, 9);
    m_b = FitnessUtil::createRandomInt(2, 9);
    m_rightIndex = FitnessUtil::createRandomInt(0, 2);
    at(m_sumPart, "gatesum.png", 160, 330);
    number(m_sumPart, m_a, 100, 280);
    at(m_sumPart, "gplus.png", 130, 280);
    number(m_sumPart, m_b, 160, 280);
    at(m_sumPart, "geq.png", 190, 280);
    at(m_sumPart, "gask.png", 220, 280);
    // Near misses around the sum, so a guess is right one time in three.
    const int right = m_a + m_b;
    auto* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    for (int i = 0; i < 3; ++i) {
        // The answers are three consecutive numbers with the sum at m_rightIndex. For 7 + 5 and
        // index 2 they read 10, 11, 12; with index 0 they read 12, 13, 14. The position of the
        // right one varies, so neither the middle nor the largest gives it away.
        const int value = right + (i - m_rightIndex);
        auto* item = engine::MenuItemImage::create("answer1.png", "answer2.png", this,
                                                   menu_selector(FT_ParentGate::answer));
        item->setTag(kAnswerTag + i);
        item->setPosition(90.0f + 70.0f * static_cast<float>(i), 215);
        FT_ImageLabelSprite* label =
            FT_ImageLabelSprite::digitLabel("scoreNum_", &FitnessUtil::getUICommonPath);
        label->setNumber(value, FT_ImageLabelSpriteTextAlignmentCenter);
        label->setPosition(32, 9);
        item->addChild(label, 1);
        menu->addChild(item);
    }
    m_sumPart->addChild(menu, 2);
}

void FT_ParentGate::update(float) {
    if (!m_holding) return;
    ++m_heldFrames;
    // The bar reaches 100 on the same frame that opens the sum.
    m_holdBar->setPercentage(100.0f * static_cast<float>(m_heldFrames) / kHoldFrames);
    if (m_heldFrames >= kHoldFrames) {
        // Cleared before the sum is shown; otherwise the next update would count on and build a
        // second sum over the first.
        m_holding = false;
        engine::AudioEngine::shared().playEffect("sub_button.wav");
        showSum();
    }
}

bool FT_ParentGate::ccTouchBegan(engine::Touch* touch, engine::Event*) {
    // The button keeps its place while its part is hidden, so without this test a touch there
    // during the sum would start a new hold.
    if (!m_holdPart->isVisible()) return false;
    if (!m_holdButton->boundingBoxInWorld().containsPoint(touch->getLocation())) return false;
    m_holding = true;
    // Every press counts from zero; short presses do not add up.
    m_heldFrames = 0;
    m_holdPressed->setVisible(true);
    return true;
}

void FT_ParentGate::ccTouchEnded(engine::Touch*, engine::Event*) {
    // The finger is usually still down when the hold completes. The part is hidden by then, so
    // lifting it leaves the sum on screen; an earlier release starts the hold over.
    if (m_holdPart->isVisible()) showHold();
}

void FT_ParentGate::ccTouchCancelled(engine::Touch* touch, engine::Event* event) {
    ccTouchEnded(touch, event);
}

void FT_ParentGate::answer(engine::Object* sender) {
    engine::AudioEngine::shared().playEffect("sub_button.wav");
    // Taking the base tag off gives the answer's position, 0 to 2, which is compared instead of
    // the number shown.
    const int index = static_cast<engine::Node*>(sender)->getTag() - kAnswerTag;
    if (index == m_rightIndex) {
        engine::Director::getInstance()->replaceScene(FT_ParentPage::scene());
    } else {
        // A wrong answer costs another full hold and brings new numbers, so the answers cannot
        // simply be tried in turn.
        showHold();
    }
}

void FT_ParentGate::back(engine::Object*) {
    engine::AudioEngine::shared().playEffect("sub_button.wav");
    engine::Director::getInstance()->replaceScene(StartScene::scene());
}

// The device's back key does the same as the button; back() ignores its sender, so null will do.
void FT_ParentGate::keyBackClicked() { back(nullptr); }
