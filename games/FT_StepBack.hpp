#pragma once

#include "engine/input/BodyPose.hpp"
#include "engine/scene/LayerColor.hpp"

namespace engine {
class Event;
class Scene;
class Touch;
}  // namespace engine

/// Pushed over a camera round when the player has left the picture: the round stands
/// still under it, as under the pause screen, with "step back into the picture" on a dim
/// screen, and it goes by itself once the child has been back in view for half a second.
/// A tap or the back key lets the round go on as well, so touch play goes on when the
/// camera has gone.
class FT_StepBack : public engine::LayerColor {
public:
    /// Back in view this long: the round goes on.
    static constexpr double kBackSeconds = 0.5;
    /// The picture with the message, in the common folder.
    static constexpr const char* kPicture = "camera_step_back.png";

    static engine::Scene* scene();
    static FT_StepBack* create();

    bool init() override;
    void didSeeBody(const engine::BodySample& sample) override;
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void keyBackClicked() override;

private:
    void leave();

    double m_backSince = -1.0;
    bool m_leaving = false;  // the pop has been asked for
};
