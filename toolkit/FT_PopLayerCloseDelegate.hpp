#pragma once

namespace engine {
class Node;
}

namespace FT_UI {

/// Lets the content of a pop layer close it without knowing its class.
class FT_PopLayerCloseDelegate {
public:
    virtual ~FT_PopLayerCloseDelegate() = default;
    virtual void closeView(engine::Node* node) = 0;
};

}  // namespace FT_UI
