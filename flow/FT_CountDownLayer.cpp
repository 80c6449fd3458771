/*
 * Plays the two-step opening sign and then hands control to the game. init() starts the first
 * animation at once; its end calls showGo(), which reuses the same sprite for the second picture,
 * and the end of that calls finish(). scene() sets the delegate only after the layer is built,
 * which is early enough because finish() is reached after both animations.
 */
#include "flow/FT_CountDownLayer.hpp"

#include <algorithm>

#include "engine/actions/CallFunc.hpp"
#include "engine/actions/FadeTo.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/actions/Spawn.hpp"
#include "engine/assets/SpriteFrame.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "games/FT_CountDownFinishedDelegate.hpp"
#include "toolkit/FT_PopLayer.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

// Builds a fresh action for each call, since the sign runs it twice. Both halves last 1 s side by
// side, and 1.5 is a final scale, so a sign starting at 0.5 grows to three times its size.
engine::Spawn* growAndFade() {
    return engine::Spawn::create(engine::ScaleTo::create(1.0f, 1.5f),
                                 engine::FadeOut::create(1.0f));
}

}  // namespace

engine::Scene* FT_CountDownLayer::scene(FT_CountDownFinishedDelegate* delegate) {
    engine::Scene* holder = engine::Scene::create();
    FT_CountDownLayer* layer = FT_CountDownLayer::create();
    holder->addChild(layer, 1);
    layer->m_delegate = delegate;
    return holder;
}

FT_CountDownLayer* FT_CountDownLayer::create() {
    return engine::createAutoreleased<FT_CountDownLayer>();
}

bool FT_CountDownLayer::init() {
    if (!engine::Layer::init()) return false;

    m_popLayer = FT_UI::FT_PopLayer::create();
    m_popLayer->setIsSelfDismiss(false);
    FitnessUtil::scaleLayerToLeftbottom(m_popLayer, engine::Size(320.0f, 480.0f));
    addChild(m_popLayer);

    engine::Sprite* sign = engine::Sprite::create(FitnessUtil::getUICommonPath("ready.png"));
    m_popLayer->addChild(sign);
    sign->setPosition(160.0f, 240.0f);
    sign->setScale(0.5f);
    // The N form of the callback passes on the node it ran on, which is how showGo() gets the
    // sprite without a field for it.
    sign->runAction(engine::Sequence::create(
        growAndFade(),
        engine::CallFuncN::create(this, callfuncN_selector(FT_CountDownLayer::showGo))));
    engine::AudioEngine::shared().playEffect("ready.mp3");
    return true;
}

void FT_CountDownLayer::showGo(engine::Node* node) {
    auto* sign = static_cast<engine::Sprite*>(node);
    const engine::Size size = sign->getContentSize();
    // If the picture cannot be loaded, the sign keeps the ready picture and the sequence goes on,
    // so the round still starts.
    if (engine::Texture* go =
            engine::TextureCache::shared().addImage(FitnessUtil::getUICommonPath("go.png"))) {
        // The go picture is shown through the ready picture's rectangle, so the sign keeps
        // its size; a smaller go picture is shown whole rather than read past its edge.
        const engine::Size goSize = go->contentSize();
        const engine::Rect rect(0, 0, std::min(size.width, goSize.width),
                                std::min(size.height, goSize.height));
        sign->setDisplayFrame(engine::SpriteFrame::create(go, rect, go->name()));
    }
    // The first animation left the sign at scale 1.5 and opacity 0; without this reset the second
    // would play unseen.
    sign->setScale(0.5f);
    sign->setOpacity(255);
    engine::AudioEngine::shared().playEffect("go.mp3");
    sign->runAction(engine::Sequence::create(
        growAndFade(),
        engine::CallFunc::create(this, callfunc_selector(FT_CountDownLayer::finish))));
}

void FT_CountDownLayer::finish() {
    // Copied first, because close() may drop the last reference to this layer and its fields must
    // not be read after that.
    FT_CountDownFinishedDelegate* delegate = m_delegate;
    close();
    if (delegate) delegate->goStart();
}

void FT_CountDownLayer::close() { removeFromParent(); }
