#pragma once

#include "engine/core/Geometry.hpp"

namespace engine {
class Layer;
}

namespace ft {

/// What every edge and corner placer of FitnessUtil and SHUtilities does: anchor (0, 0), the
/// layout's uniform fit scale, and the layout's lower-left corner at `share` of the room the
/// canvas leaves beside it: (0, 0) the lower-left corner, (1, 1) the upper right, (0.5, 0)
/// the middle of the bottom edge.
void placeFitted(engine::Layer* layer, engine::Size layout, engine::Vec2 share);

}  // namespace ft
