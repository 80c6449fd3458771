#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/TransitionHost.hpp"

namespace engine {

class Scene;
class Scheduler;
class ActionManager;
class TouchDispatcher;
class KeypadDispatcher;
class AccelerometerDispatcher;
class BodyDispatcher;
struct BodyFrame;
class Renderer;
class Node;

enum class ResolutionPolicy { NoBorder, ShowAll, ExactFit };
enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// Runs the frame loop and owns the scene stack. One per process, frame-loop thread.
///
/// Frame order of `mainLoop()` (one call = one frame, fixed time step = animation interval):
///  1. posted functions (MainThreadQueue), 2. queued input (touches, keys, accelerometer,
///     then body poses),
///  3. actions, 4. per-frame updates, 5. interval schedules, 6. pending scene switch,
///  7. drawing, 8. autorelease pool drain.
class Director : public TransitionHost {
public:
    static Director* getInstance();
    /// Tears the scene stack down and resets the director (tests).
    static void reset();

    // --- screen -------------------------------------------------------------------------
    /// Size of the drawing surface in pixels (the "frame size").
    void setFrameSize(Size pixels);
    [[nodiscard]] Size getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The canvas in design units.
    [[nodiscard]] Size getWinSize() const { return m_winSize; }
    /// Design units to pixels, per axis.
    [[nodiscard]] float scaleX() const { return m_scaleX; }
    [[nodiscard]] float scaleY() const { return m_scaleY; }
    /// Pixels (origin top-left, y down, as windows report them) to design units.
    [[nodiscard]] Vec2 convertFromPixels(Vec2 pixelTopLeft) const;
    /// A host's drawing surface has been attached (the first start is over).
    [[nodiscard]] bool hasView() const { return m_viewAttached; }
    void attachView() { m_viewAttached = true; }

    // --- time ---------------------------------------------------------------------------
    void setAnimationInterval(double seconds);
    [[nodiscard]] double getAnimationInterval() const { return m_interval; }
    /// Frames run so far.
    [[nodiscard]] std::uint64_t getTotalFrames() const { return m_totalFrames; }
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    [[nodiscard]] bool isAnimating() const { return m_animating; }

    // --- scenes -------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    /// Takes effect in step 6 of the current frame.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    /// Drops every suspended scene below the running one (they exit and are released).
    void dropSuspendedScenes();
    [[nodiscard]] Scene* getRunningScene() const { return m_running.get(); }
    [[nodiscard]] const std::vector<Ref<Scene>>& sceneStack() const { return m_stack; }
    /// True while a transition scene is running (no touches are dispatched then).
    [[nodiscard]] bool isInTransition() const;
    /// Called by a transition when it has shown its new scene: that scene takes the
    /// transition's place on the stack in step 6 of this frame, without entering again.
    void finishTransition(Scene* transition) override;
    void setTouchDispatch(bool enabled) override;

    // --- input (queued, delivered in step 2 of the next frame) ----------------------------
    /// Touch in canvas design units (origin bottom-left).
    void queueTouch(TouchPhase phase, int id, Vec2 point);
    void queueKeyBack();
    void queueKeyMenu();
    void queueAcceleration(float x, float y, float z, double timestamp);
    /// What a pose source saw in one picture; any thread. Delivered in step 2 of the next
    /// frame, after the other input (see BodyDispatcher::queue for what is dropped).
    void queueBodyFrame(const BodyFrame& frame);

    // --- loop ---------------------------------------------------------------------------
    /// Runs one frame. When the animation is stopped only posted functions run.
    void mainLoop();
    /// Draws the running scene through the renderer (also used for screenshots).
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    [[nodiscard]] Renderer* renderer() const { return m_renderer; }
    void drawScene();
    /// A node drawn above the running scene (in canvas units, after it) until cleared with
    /// null, retained meanwhile. It takes no part in input, schedules or actions: whoever
    /// sets it (a host's modal dialog) hit-tests it and holds the game's frames meanwhile.
    void setOverlay(Node* overlay);
    [[nodiscard]] Node* overlay() const { return m_overlay.get(); }

    [[nodiscard]] Scheduler* getScheduler() const { return m_scheduler.get(); }
    [[nodiscard]] ActionManager* getActionManager() const { return m_actionManager.get(); }
    [[nodiscard]] TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher.get(); }
    [[nodiscard]] KeypadDispatcher* getKeypadDispatcher() const { return m_keypadDispatcher.get(); }
    [[nodiscard]] AccelerometerDispatcher* getAccelerometer() const {
        return m_accelerometer.get();
    }
    [[nodiscard]] BodyDispatcher* getBodyDispatcher() const { return m_body.get(); }

    ~Director() override;

private:
    Director();
    void setNextScene();
    void deliverInput();

    struct QueuedInput;
    Size m_frameSize{320, 480};
    Size m_winSize{320, 480};
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    bool m_viewAttached = false;
    double m_interval = 1.0 / 60.0;
    std::uint64_t m_totalFrames = 0;
    bool m_animating = true;

    Ref<Scene> m_running;
    Ref<Node> m_overlay;
    Ref<Scene> m_next;
    bool m_nextFromTransition = false;
    std::vector<Ref<Scene>> m_stack;

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<TouchDispatcher> m_touchDispatcher;
    std::unique_ptr<KeypadDispatcher> m_keypadDispatcher;
    std::unique_ptr<AccelerometerDispatcher> m_accelerometer;
    std::unique_ptr<BodyDispatcher> m_body;
    std::vector<QueuedInput> m_input;
    std::vector<QueuedInput> m_inputDelivering;
    Renderer* m_renderer = nullptr;
};

}  // namespace engine
