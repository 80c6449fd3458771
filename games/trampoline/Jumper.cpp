/*
 * Plays one requested jump at a time by moving the picture inside this sprite, while the sprite
 * itself stays put. update() checks the request and starts an action; the callbacks at the
 * action's end change the picture and, for a bounce, reopen him for the next request.
 */
#include "games/trampoline/Jumper.hpp"

#include "engine/actions/CallFunc.hpp"
#include "engine/actions/JumpBy.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "games/trampoline/FT_TrampolineScene.hpp"

namespace {

const char* path(const char* file) {
    return FT_StationRegistry::station(FT_StationId::fromGameId(FT_TrampolineScene::kGameId))
        .path(file);
}

}  // namespace

Jumper* Jumper::create() { return engine::createAutoreleased<Jumper>(); }

Jumper::Jumper() {
    // Loaded up front so the first jump does not wait for the pictures.
    auto& textures = engine::TextureCache::shared();
    textures.addImage(path("ren1.png"));
    textures.addImage(path("ren2.png"));
}

void Jumper::setImage(engine::Sprite* image) {
    m_image = image;
    if (image) addChild(image);
}

void Jumper::show(const char* picture) {
    // Callbacks may arrive after clearImage(), so a missing picture is simply skipped.
    if (!m_image) return;
    m_image->setTexture(engine::TextureCache::shared().addImage(path(picture)));
}

void Jumper::update() {
    if (m_busy || m_state != State::JumpRequested || !m_image) return;
    // A bounce needs a height above 0, and updateStatus() resets it to 0, so the height must be
    // set again before every bounce.
    if (m_kind == Kind::Bounce && m_height > 0.0f) {
        engine::AudioEngine::shared().playEffect("bengchuang.mp3");
        m_busy = true;
        show("ren2.png");
        m_image->runAction(engine::Sequence::create(
            engine::JumpTo::create(kBounceSeconds, {0.0f, 0.0f}, m_height, 1),
            engine::CallFunc::create(this, callfunc_selector(Jumper::updateJumperTexture)),
            engine::CallFunc::create(this, callfunc_selector(Jumper::updateStatus))));
    } else if (m_kind == Kind::Crash) {
        show("ren2.png");
        // With an arc height of 0 the jump is a straight rise to m_height, and no step brings him
        // down.
        m_image->runAction(engine::Sequence::create(
            engine::JumpTo::create(kCrashSeconds, {0.0f, m_height}, 0.0f, 1),
            engine::CallFuncN::create(this, callfuncN_selector(Jumper::changeJumperToRen3))));
    }
}

void Jumper::updateStatus() {
    // Only a bounce is finished here; a crash keeps its state.
    if (m_state == State::JumpRequested && m_kind == Kind::Bounce) {
        m_state = State::JumpFinished;
        m_busy = false;
        m_height = 0.0f;
    }
}

void Jumper::updateJumperTexture() { show("ren1.png"); }

void Jumper::changeJumperToRen3(engine::Node*) {
    engine::AudioEngine::shared().playEffect("zhuangqiang.mp3");
    show("ren3.png");
}
