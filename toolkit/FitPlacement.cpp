/*
 * Scales a layer uniformly and positions it within the room left over.
 */
#include "toolkit/FitPlacement.hpp"

#include "engine/core/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace ft {

void placeFitted(engine::Layer* layer, engine::Size layout, engine::Vec2 share) {
    const engine::Size w = engine::Director::getInstance()->getWinSize();
    const float f = FitnessUtil::calculateFitScaleTimes(layout);
    layer->setAnchorPoint({0, 0});
    layer->setScale(f);
    // At scale 1, a 480 high layout on a 568 high canvas leaves 88, so a share of 0.5 gives y =
    // 44.
    layer->setPosition(share.x * (w.width - f * layout.width),
                       share.y * (w.height - f * layout.height));
}

}  // namespace ft
