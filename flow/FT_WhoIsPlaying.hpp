#pragma once

#include "engine/scene/Layer.hpp"

namespace engine {
class Object;
}

/// The title's question when more than one child shares the device: a card with every
/// child's face; one tap makes that child the one playing and opens the map.
///
/// Laid out in the title's 320 by 480 layout, over the place of the play button.
class FT_WhoIsPlaying : public engine::Layer {
public:
    /// Tag of the face button of the child with id `id`.
    static constexpr int faceTag(int id) { return 1000 + id; }

    static FT_WhoIsPlaying* create();
    bool init() override;

    void pickChild(engine::Object* sender);
};
