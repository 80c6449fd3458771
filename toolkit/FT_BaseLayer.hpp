#pragma once

#include "engine/scene/Layer.hpp"

/// Base layer of every full scene: the back key asks the host to confirm leaving the game
/// (the host decides), the menu key is ignored.
class FT_BaseLayer : public engine::Layer {
public:
    /// Subclasses call this first from their own init.
    bool init() override;
    void keyBackClicked() override;
    void keyMenuClicked() override;
};
