#pragma once

// Reading the flow scenes back the way a player sees them: the text a digit label shows,
// the host calls made, the first node of a class.

#include <string>
#include <vector>

#include "engine/scene/Node.hpp"
#include "shell/bridge/HostBridge.hpp"
#include "support/SceneHarness.hpp"
#include "tests/toolkit/LabelText.hpp"
#include "toolkit/FT_ImageLabelSprite.hpp"

namespace test {

/// Labels below `root` whose first glyph picture's name contains `digitSet`, in drawing order.
inline std::vector<FT_ImageLabelSprite*> labelsOf(engine::Node* root, const std::string& digitSet) {
    std::vector<FT_ImageLabelSprite*> out;
    for (engine::Node* n : SceneHarness::findByClass(root, "FT_ImageLabelSprite")) {
        auto* label = static_cast<FT_ImageLabelSprite*>(n);
        if (!label->glyphs().empty() &&
            label->glyphs().front()->resourceName().find(digitSet) != std::string::npos) {
            out.push_back(label);
        }
    }
    return out;
}

/// Text of the only label showing `digitSet`; "<none>" or "<many>" otherwise.
inline std::string textOf(engine::Node* root, const std::string& digitSet) {
    auto labels = labelsOf(root, digitSet);
    if (labels.empty()) return "<none>";
    if (labels.size() > 1) return "<many>";
    return labelText(labels.front());
}

/// Host calls of one method, in order.
inline std::vector<HostCallRecord> hostCalls(const std::string& name) {
    std::vector<HostCallRecord> out;
    for (auto& c : HostBridge::callLog()) {
        if (c.name == name) out.push_back(c);
    }
    return out;
}

template <class T>
T* firstOf(engine::Node* root, const std::string& cls) {
    auto nodes = SceneHarness::findByClass(root, cls);
    return nodes.empty() ? nullptr : static_cast<T*>(nodes.front());
}

}  // namespace test
