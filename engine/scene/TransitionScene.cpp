/*
 * Plays the change between two scenes that it holds but does not add as children, so it enters,
 * exits and visits them by hand. onEnter turns touches off and starts the animation along with a
 * delay of the same length. That delay ends in finish(), which retires the old scene and tells the
 * host. onExit then turns touches back on and notifies the new scene. The host has to be set
 * before onEnter to receive these calls.
 */
#include "engine/scene/TransitionScene.hpp"

#include "engine/actions/ActionManager.hpp"
#include "engine/actions/CallFunc.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/MoveTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

namespace {

// Drives the fade from the transition's own schedule-free progress: a tiny action whose
// update reports t.
class FadeProgress : public ActionInterval {
public:
    explicit FadeProgress(float* out) : m_out(out) {}
    void update(float t) override { *m_out = t; }

private:
    // Not owned; it must outlive the action.
    float* m_out;
};

}  // namespace

TransitionScene* TransitionMoveInB::create(float duration, Scene* scene) {
    auto* t = new TransitionScene();
    if (!t->init(duration, scene, TransitionScene::Kind::MoveInFromBottom)) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

TransitionScene* TransitionFade::create(float duration, Scene* scene) {
    auto* t = new TransitionScene();
    if (!t->init(duration, scene, TransitionScene::Kind::Fade)) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionScene::init(float duration, Scene* inScene, Kind kind) {
    // Refusing a null scene here lets the other methods use m_in unchecked.
    if (!inScene || !Scene::init()) return false;
    m_in = inScene;
    m_duration = duration;
    m_kind = kind;
    return true;
}

void TransitionScene::setOutScene(Scene* out, bool cleanupOut, TransitionHost* host) {
    m_out = out;
    m_cleanupOut = cleanupOut;
    m_host = host;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (m_host) m_host->setTouchDispatch(false);
    // A scene is as large as the canvas.
    const Size win = getContentSize();
    if (m_kind == Kind::MoveInFromBottom) {
        m_in->setPosition(0, -win.height);
        // Entered by hand before its move starts, as no parent does it. On a canvas 640 high it
        // starts at y -640 and rises to 0.
        m_in->onEnter();
        m_in->runAction(MoveTo::create(m_duration, Vec2{0, 0}));
    } else {
        auto* fade = new FadeProgress(&m_fadeAlpha);
        fade->init(m_duration);
        fade->autorelease();
        // Runs on the transition itself, since the new scene has not entered yet.
        runAction(fade);
    }
    runAction(
        Sequence::create(DelayTime::create(m_duration), CallFunc::create([this] { finish(); })));
}

void TransitionScene::finish() {
    // The fade enters the new scene only at its end, so it cannot react while black.
    if (m_kind == Kind::Fade) m_in->onEnter();
    // Puts the scene exactly at the origin, wherever the move has got to.
    m_in->setPosition(0, 0);
    // An old scene that is no longer running must not exit twice; its clean-up below does not
    // depend on this.
    if (m_out && m_out->isRunning()) {
        m_out->onExitTransitionDidStart();
        m_out->onExit();
    }
    if (m_out && m_cleanupOut) m_out->cleanup();
    // Comes last, when both scenes are in their final state, because the host now replaces this
    // transition.
    if (m_host) m_host->finishTransition(this);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (m_host) m_host->setTouchDispatch(true);
    m_in->onEnterTransitionDidFinish();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (m_kind == Kind::MoveInFromBottom) {
        if (m_out) m_out->visit(renderer, parentToWorld);
        m_in->visit(renderer, parentToWorld);
        return;
    }
    // Fade: out scene darkening over the first half, in scene brightening over the second.
    const bool firstHalf = m_fadeAlpha < 0.5f;
    Scene* shown = firstHalf ? m_out.get() : m_in.get();
    if (shown) shown->visit(renderer, parentToWorld);
    const float a = firstHalf ? m_fadeAlpha * 2.0f : (1.0f - m_fadeAlpha) * 2.0f;
    const Size win = getContentSize();
    const auto alpha = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
    Quad q;
    const Vec2 c[4] = {{0, 0}, {win.width, 0}, {0, win.height}, {win.width, win.height}};
    // Corners are given directly in canvas coordinates, without parentToWorld.
    for (int i = 0; i < 4; ++i) q[i] = Vertex{c[i].x, c[i].y, 0, 0, 0, 0, 0, alpha};
    renderer.drawQuad(nullptr, q, BlendMode::Alpha, this);
}

}  // namespace engine
