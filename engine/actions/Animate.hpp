#pragma once

#include "engine/actions/Action.hpp"
#include "engine/actions/Animation.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

/// Shows the frames of an animation on a sprite: frame i from i * delay on.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Ref<Animation> m_animation;
    Ref<SpriteFrame> m_original;
    int m_shown = -1;
};

}  // namespace engine
