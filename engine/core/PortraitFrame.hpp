#pragma once

#include "engine/core/Geometry.hpp"

namespace engine {

/// The pixel frame a portrait game lays itself out for in a window or screen of `window`
/// pixels. An upright window is its own frame, but one wider than a tablet held upright
/// (3:4) gets a 3:4 frame as tall as itself; a landscape or square one gets a phone's 3:5
/// frame as tall as itself. The renderer centres the frame's canvas with bars beside it,
/// as it does for a window made full screen. Sides are whole pixels, at least 1.
[[nodiscard]] Size portraitFrameFor(Size window);

}  // namespace engine
