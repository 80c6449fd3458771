#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

/// Read-only questions about a scene tree, for the state dump and tap-image.
class NodeInspector {
public:
    /// The node's class as the source names it: RTTI demangled, with the engine's own
    /// namespace dropped ("Sprite", "FT_MapScene", "FT_UI::FT_PopLayer").
    [[nodiscard]] static std::string className(const engine::Node& node);
    /// True when the node and every ancestor are visible.
    [[nodiscard]] static bool isShown(const engine::Node& node);
    /// Nodes under `root` (itself included) in drawing order: children with z < 0, then
    /// the node, then the rest; hidden subtrees are left out.
    [[nodiscard]] static std::vector<const engine::Node*> shownInDrawingOrder(
        const engine::Node& root);
    /// Whether `node` shows the image or sprite frame `name`: its full name as the game
    /// loaded it, or that name's last path part.
    [[nodiscard]] static bool showsImage(const engine::Node& node, const std::string& name);
    /// The `index`-th (1-based) shown node under `root` showing `name`, or null.
    [[nodiscard]] static const engine::Node* findShownImage(const engine::Node& root,
                                                            const std::string& name, int index);
};
