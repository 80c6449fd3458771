/*
 * Answers questions about a scene tree without changing it. The image search filters a
 * drawing-order list, and that list comes from a recursive walk that starts only once the root and
 * its ancestors prove visible.
 */
#include "desktop/NodeInspector.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/scene/Node.hpp"

namespace {

// Expects children sorted by z: the first loop stops at the first z of 0 or more. Children at -1,
// 0 and 2 come out as -1, the node, 0, 2.
void collect(const engine::Node& node, std::vector<const engine::Node*>& out) {
    if (!node.isVisible()) return;
    const auto& children = node.getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) collect(*children[i], out);
    out.push_back(&node);
    for (; i < children.size(); ++i) collect(*children[i], out);
}

}  // namespace

std::string NodeInspector::className(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // The demangler allocates its result with malloc, so free has to release it.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    constexpr std::string_view engineNs = "engine::";
    if (name.rfind(engineNs, 0) == 0) name.erase(0, engineNs.size());
    return name;
}

bool NodeInspector::isShown(const engine::Node& node) {
    for (const engine::Node* n = &node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

std::vector<const engine::Node*> NodeInspector::shownInDrawingOrder(const engine::Node& root) {
    std::vector<const engine::Node*> out;
    // The walk looks only downwards, so a hidden ancestor of the root must be caught here.
    if (isShown(root)) collect(root, out);
    return out;
}

bool NodeInspector::showsImage(const engine::Node& node, const std::string& name) {
    if (name.empty()) return false;
    const std::string shown = node.resourceName();
    if (shown.empty()) return false;
    if (shown == name) return true;
    // "ui/icon.png" matches "icon.png" but not "con.png".
    const auto slash = shown.find_last_of('/');
    return slash != std::string::npos && shown.compare(slash + 1, std::string::npos, name) == 0;
}

const engine::Node* NodeInspector::findShownImage(const engine::Node& root, const std::string& name,
                                                  int index) {
    int seen = 0;
    for (const engine::Node* n : shownInDrawingOrder(root)) {
        // Counts matches only, so an index below 1 finds nothing.
        if (showsImage(*n, name) && ++seen == index) return n;
    }
    return nullptr;
}
