#pragma once

#include "engine/core/Ref.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionHost.hpp"

namespace engine {

/// Shows the change from the running scene to a new one over a duration, then hands the
/// new scene to the director. No touches are dispatched while it runs.
class TransitionScene : public Scene {
public:
    enum class Kind { MoveInFromBottom, Fade };

    using Scene::init;
    bool init(float duration, Scene* inScene, Kind kind);

    [[nodiscard]] Scene* getInScene() const { return m_in.get(); }
    [[nodiscard]] Scene* getOutScene() const { return m_out.get(); }
    [[nodiscard]] float getDuration() const { return m_duration; }
    /// Set by the director when the transition starts: the scene it covers, whether that
    /// scene leaves the stack for good (a replace) and must be cleaned up, and the director
    /// itself as the transition's host.
    void setOutScene(Scene* out, bool cleanupOut, TransitionHost* host);

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    void finish();

    Ref<Scene> m_in;
    Ref<Scene> m_out;
    bool m_cleanupOut = false;
    TransitionHost* m_host = nullptr;  // the director, which outlives every scene
    float m_duration = 0.0f;
    Kind m_kind = Kind::MoveInFromBottom;
    float m_fadeAlpha = 0.0f;
};

/// The new scene slides in from the bottom edge over the old one.
class TransitionMoveInB {
public:
    static TransitionScene* create(float duration, Scene* scene);
};

/// The old scene fades to black, then the new one fades in from black.
class TransitionFade {
public:
    static TransitionScene* create(float duration, Scene* scene);
};

}  // namespace engine
