#include "engine/core/Director.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/actions/ActionManager.hpp"
#include "engine/core/AutoreleasePool.hpp"
#include "engine/core/FrameCounter.hpp"
#include "engine/core/MainThreadQueue.hpp"
#include "engine/core/PoolAllocator.hpp"
#include "engine/core/Scheduler.hpp"
#include "engine/input/BodyDispatcher.hpp"
#include "engine/input/KeypadDispatcher.hpp"
#include "engine/input/Touch.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionScene.hpp"

namespace engine {

// One waiting input event. Phase, id and point matter only for Touch, and accel only for Accel.
struct Director::QueuedInput {
    enum class Kind { Touch, Back, Menu, Accel } kind;
    TouchPhase phase = TouchPhase::Began;
    int id = 0;
    Vec2 point;
    Acceleration accel;
};

namespace {
Director* g_director = nullptr;
// Touches in progress, by id; owned here so a handler can keep a pointer through the gesture.
std::map<int, Ref<Touch>, std::less<>, PoolAllocator<std::pair<const int, Ref<Touch>>>> g_touches;
}  // namespace

// Created on first use. Since reset returns this same object to its starting state, pointers to it
// stay valid.
Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(std::make_unique<ActionManager>()),
      m_touchDispatcher(std::make_unique<TouchDispatcher>()),
      m_keypadDispatcher(std::make_unique<KeypadDispatcher>()),
      m_accelerometer(std::make_unique<AccelerometerDispatcher>()),
      m_body(std::make_unique<BodyDispatcher>()) {}

Director::~Director() = default;

void Director::reset() {
    Director* d = getInstance();
    g_touches.clear();
    d->m_overlay.reset();
    d->m_next.reset();
    if (d->m_running) {
        d->m_running->onExitTransitionDidStart();
        d->m_running->onExit();
        // A transition cut short still has its scenes entered; left so, their key and touch
        // handlers would outlive them.
        if (auto* t = dynamic_cast<TransitionScene*>(d->m_running.get())) {
            for (Scene* s : {t->getInScene(), t->getOutScene()}) {
                if (s && s->isRunning()) s->onExit();
            }
        }
    }
    auto stack = std::move(d->m_stack);
    d->m_stack.clear();
    for (auto& s : stack) s->cleanup();
    if (d->m_running) d->m_running->cleanup();
    d->m_running.reset();
    stack.clear();
    AutoreleasePool::current().drain();
    d->m_input.clear();
    d->m_body->reset();
    d->m_touchDispatcher->removeAllDelegates();
    d->m_touchDispatcher->setDispatchEvents(true);
    d->m_totalFrames = 0;
    d->m_animating = true;
    d->m_nextFromTransition = false;
    d->m_viewAttached = false;
    setCurrentFrame(0);
}

void Director::setFrameSize(Size pixels) {
    m_frameSize = pixels;
    // Until a design size is set, one design unit is one pixel of the first frame size. The scales
    // are worked out only in setDesignResolutionSize, so call that after this.
    if (m_winSize.width <= 0) m_winSize = pixels;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    m_winSize = {width, height};
    // Width and height must not be zero. An 800 by 400 frame with a 200 by 200 design gives 4 and
    // 2: NoBorder uses 4 for both and crops, ShowAll uses 2 for both and leaves bars, and any
    // other policy keeps the two and stretches.
    float sx = m_frameSize.width / width;
    float sy = m_frameSize.height / height;
    if (policy == ResolutionPolicy::NoBorder)
        sx = sy = std::max(sx, sy);
    else if (policy == ResolutionPolicy::ShowAll)
        sx = sy = std::min(sx, sy);
    m_scaleX = sx;
    m_scaleY = sy;
}

Vec2 Director::convertFromPixels(Vec2 p) const {
    // The canvas is centred in the frame; with no-border scaling the rest is cropped.
    const float offX = (m_frameSize.width - m_winSize.width * m_scaleX) / 2;
    // Pixels count down from the top, design units up from the bottom. With an 800 by 400 frame, a
    // 200 by 200 design and scale 4, the canvas is 800 high and offY is -200, so pixel row 0 maps
    // to 200 - 200 / 4 = 150: the top 50 units are cropped.
    const float offY = (m_frameSize.height - m_winSize.height * m_scaleY) / 2;
    return {(p.x - offX) / m_scaleX, m_winSize.height - (p.y - offY) / m_scaleY};
}

void Director::setAnimationInterval(double seconds) { m_interval = seconds; }

void Director::runWithScene(Scene* scene) {
    // Only for the first scene; once one is running, the call is ignored.
    if (!scene || m_running) return;
    m_stack.emplace_back(scene);
    m_next = scene;
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (m_stack.empty()) {
        runWithScene(scene);
        return;
    }
    // The outgoing scene, if running, is still held by m_running until setNextScene lets it go.
    m_stack.back() = scene;
    m_next = scene;
    m_nextFromTransition = false;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    // The covered scene stays on the stack, which is how setNextScene knows to exit it without
    // cleanup.
    m_stack.emplace_back(scene);
    m_next = scene;
    m_nextFromTransition = false;
}

void Director::popScene() {
    // The last scene is never popped, so there is one to return to.
    if (m_stack.size() <= 1) return;
    m_stack.pop_back();
    m_next = m_stack.back();
    m_nextFromTransition = false;
}

void Director::setTouchDispatch(bool enabled) { m_touchDispatcher->setDispatchEvents(enabled); }

void Director::finishTransition(Scene* transition) {
    auto* t = dynamic_cast<TransitionScene*>(transition);
    // A transition that is no longer on top was overtaken by a newer request, which must not be
    // undone.
    if (!t || m_stack.empty() || m_stack.back().get() != transition) return;
    m_stack.back() = t->getInScene();
    m_next = t->getInScene();
    // Tells setNextScene that the incoming scene has already been entered. A later replace, push
    // or pop clears it.
    m_nextFromTransition = true;
}

void Director::dropSuspendedScenes() {
    std::vector<Ref<Scene>> keep;
    std::vector<Ref<Scene>> dropped;
    for (std::size_t i = 0; i < m_stack.size(); ++i) {
        Scene* s = m_stack[i].get();
        const bool top = i + 1 == m_stack.size();
        // Besides the top, this keeps scenes still live under a transition and the one about to
        // run. Kept scenes hold their order.
        if (top || s->isRunning() || s == m_running.get() || s == m_next.get())
            keep.push_back(m_stack[i]);
        else
            dropped.push_back(m_stack[i]);
    }
    // The shorter stack is in place before cleanup runs, so handlers never see a dropped scene on
    // it.
    m_stack = std::move(keep);
    for (auto& s : dropped) s->cleanup();
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(m_running.get()) != nullptr;
}

void Director::setNextScene() {
    // Taken and cleared before any scene callback, so a request made in onExit or onEnter is not
    // lost: it waits for the next call.
    Ref<Scene> next = std::move(m_next);
    m_next.reset();
    auto* nextTransition = dynamic_cast<TransitionScene*>(next.get());
    const bool fromTransition = m_nextFromTransition;
    m_nextFromTransition = false;
    // Keeps the old scene alive through its exit and cleanup, even after the stack and m_running
    // let go of it.
    Ref<Scene> previous = m_running;

    if (fromTransition) {
        // The transition already entered the new scene and exited the old one.
        if (previous) previous->onExit();
        m_running = next;
        return;
    }
    // Requests of one frame (a push then a pop, say) may lead back to the running scene:
    // nothing changes then.
    if (next == previous) return;
    // Decided by the stack as it is now, not by the last request: a scene pushed over and
    // replaced in the same frame still covers a scene that must survive for the pop.
    const bool previousLeft =
        previous && std::none_of(m_stack.begin(), m_stack.end(),
                                 [&](const Ref<Scene>& s) { return s == previous; });
    if (nextTransition) {
        // The covered scene keeps running (and drawing) until the transition ends.
        nextTransition->setOutScene(previous.get(), previousLeft, this);
    } else if (previous) {
        // The old scene exits fully before the new one enters. Cleanup is only for a scene that
        // left the stack; a covered one must still work after a pop.
        previous->onExitTransitionDidStart();
        previous->onExit();
        if (previousLeft) previous->cleanup();
    }
    // Set before onEnter, so code called from there already finds the new scene running.
    m_running = next;
    if (m_running) {
        m_running->onEnter();
        // Under a transition the entry has not finished yet, so this call is left out.
        if (!nextTransition) m_running->onEnterTransitionDidFinish();
    }
}

void Director::queueTouch(TouchPhase phase, int id, Vec2 point) {
    m_input.push_back(QueuedInput{QueuedInput::Kind::Touch, phase, id, point, {}});
}

void Director::queueKeyBack() {
    QueuedInput in{QueuedInput::Kind::Back, TouchPhase::Began, 0, {}, {}};
    m_input.push_back(in);
}

void Director::queueKeyMenu() {
    QueuedInput in{QueuedInput::Kind::Menu, TouchPhase::Began, 0, {}, {}};
    m_input.push_back(in);
}

void Director::queueAcceleration(float x, float y, float z, double timestamp) {
    // A sensor glitch or a host's bad value: one non-finite sample would stay in every sum a
    // game makes of the tilt (a lean that can never fall again). The last good one stays.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
    QueuedInput in{QueuedInput::Kind::Accel, TouchPhase::Began, 0, {}, {}};
    in.accel = Acceleration{x, y, z, timestamp};
    m_input.push_back(in);
}

void Director::queueBodyFrame(const BodyFrame& frame) { m_body->queue(frame); }

void Director::deliverInput() {
    m_inputDelivering.swap(m_input);
    for (const auto& in : m_inputDelivering) {
        switch (in.kind) {
            case QueuedInput::Kind::Touch: {
                if (in.phase == TouchPhase::Began) {
                    if (auto old = g_touches.find(in.id); old != g_touches.end()) {
                        // A platform that lost the end of a touch must not block that finger
                        // for good: the stale touch is cancelled first.
                        Ref<Touch> stale = old->second;
                        g_touches.erase(old);
                        m_touchDispatcher->touchCancelled(stale.get());
                    }
                    if (isInTransition()) break;
                    auto* t = new Touch(in.id, in.point);
                    g_touches[in.id] = t;
                    t->release();
                    m_touchDispatcher->touchBegan(t);
                    break;
                }
                auto it = g_touches.find(in.id);
                if (it == g_touches.end()) break;
                Ref<Touch> t = it->second;
                t->moveTo(in.point);
                if (in.phase == TouchPhase::Moved) {
                    m_touchDispatcher->touchMoved(t.get());
                } else {
                    g_touches.erase(in.id);
                    if (in.phase == TouchPhase::Ended)
                        m_touchDispatcher->touchEnded(t.get());
                    else
                        m_touchDispatcher->touchCancelled(t.get());
                }
                break;
            }
            case QueuedInput::Kind::Back:
                m_keypadDispatcher->dispatchBack();
                break;
            case QueuedInput::Kind::Menu:
                m_keypadDispatcher->dispatchMenu();
                break;
            case QueuedInput::Kind::Accel:
                m_accelerometer->dispatch(in.accel);
                break;
        }
    }
    m_inputDelivering.clear();
    m_body->deliverPending();
}

void Director::mainLoop() {
    if (!m_animating) {
        // Stopped (in the background): only work handed over from other threads runs.
        MainThreadQueue::shared().runPending();
        m_input.clear();
        m_body->discardPending();
        AutoreleasePool::current().drain();
        return;
    }
    ++m_totalFrames;
    setCurrentFrame(m_totalFrames);
    const auto dt = static_cast<float>(m_interval);
    MainThreadQueue::shared().runPending();
    deliverInput();
    m_actionManager->update(dt, m_totalFrames);
    m_scheduler->runUpdates(dt);
    m_scheduler->runTimers(dt, m_totalFrames);
    if (m_next) setNextScene();
    drawScene();
    AutoreleasePool::current().drain();
}

void Director::drawScene() {
    if (!m_renderer) return;
    m_renderer->beginFrame(m_winSize);
    if (m_running) m_running->visit(*m_renderer, AffineTransform::identity());
    if (m_overlay) m_overlay->visit(*m_renderer, AffineTransform::identity());
    m_renderer->endFrame();
}

void Director::setOverlay(Node* overlay) { m_overlay = overlay; }

}  // namespace engine
