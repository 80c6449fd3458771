#pragma once

#include "engine/scene/Sprite.hpp"

namespace engine {

/// A picture cut into a 3x3 grid whose corners keep their size while the edges and centre
/// stretch to the preferred size. Cap insets default to the middle third of the picture.
class Scale9Sprite : public Sprite {
public:
    static Scale9Sprite* create(const char* file);
    static Scale9Sprite* create(const char* file, const Rect& capInsets);
    bool initWithFile(const char* file) override;
    void setCapInsets(const Rect& insets) {
        m_capInsets = insets;
        m_hasInsets = true;
    }
    void setPreferredSize(Size size);
    [[nodiscard]] Size getPreferredSize() const { return m_contentSize; }
    /// The picture's own size.
    [[nodiscard]] Size getOriginalSize() const { return m_rect.size; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    Rect m_capInsets;
    bool m_hasInsets = false;
};

}  // namespace engine
