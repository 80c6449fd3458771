/*
 * Captures the live engine state as one JSON document and saves it as text. build() reads the
 * shared engine objects and hands the running scene to node(), which recurses through the
 * children. write() only serialises the document it is given, so capturing and saving are separate
 * steps.
 */
#include "desktop/StateDump.hpp"

#include <cmath>
#include <fstream>

#include "desktop/NodeInspector.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/core/Object.hpp"
#include "engine/scene/MenuItem.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/storage/KeyValueStore.hpp"

using nlohmann::json;

namespace {

// Four decimals survive: 1.23456 becomes 12345.6, then 12346, then 1.2346.
double rounded(double v) {
    const double r = std::round(v * 10000.0) / 10000.0;
    // -0.00001 rounds to -0.0, which compares equal to 0.0 and so is replaced by the positive
    // literal.
    return r == 0.0 ? 0.0 : r;  // no "-0.0"
}

json xy(float x, float y) { return {{"x", rounded(x)}, {"y", rounded(y)}}; }

}  // namespace

json StateDump::node(const engine::Node& n) {
    json j;
    j["class"] = NodeInspector::className(n);
    j["tag"] = n.getTag();
    j["z"] = n.getZOrder();
    j["position"] = xy(n.getPositionX(), n.getPositionY());
    j["anchor"] = xy(n.getAnchorPoint().x, n.getAnchorPoint().y);
    j["scaleX"] = rounded(n.getScaleX());
    j["scaleY"] = rounded(n.getScaleY());
    j["rotation"] = rounded(n.getRotation());
    j["visible"] = n.isVisible();
    j["opacity"] = n.getOpacity();
    const std::string image = n.resourceName();
    // The key is absent, not empty, when the node has no resource name, so readers must test for
    // it.
    if (!image.empty()) j["image"] = image;
    const engine::Rect box = n.boundingBoxInWorld();
    j["box"] = {{"x", rounded(box.origin.x)},
                {"y", rounded(box.origin.y)},
                {"width", rounded(box.size.width)},
                {"height", rounded(box.size.height)}};
    // Only menu items get these two keys; on other nodes they are missing rather than false.
    if (const auto* item = dynamic_cast<const engine::MenuItem*>(&n)) {
        j["enabled"] = item->isEnabled();
        j["selected"] = item->isSelected();
    }
    // Starting from an explicit array makes a leaf write [] instead of null.
    json children = json::array();
    for (const engine::Node* c : n.getChildren()) children.push_back(node(*c));
    j["children"] = std::move(children);
    return j;
}

json StateDump::build(const Inputs& in) {
    auto* director = engine::Director::getInstance();
    json j;
    j["frame"] = in.frame;
    j["window"] = {{"width", in.windowWidthPx}, {"height", in.windowHeightPx}};
    const engine::Size canvas = director->getWinSize();
    j["canvas"] = {{"width", rounded(canvas.width)}, {"height", rounded(canvas.height)}};

    json scenes = json::array();
    for (const auto& scene : director->sceneStack()) {
        json names = json::array();
        // A null stack entry still adds an empty array, so positions in "scenes" match the stack.
        if (scene) {
            for (const engine::Node* c : scene->getChildren()) {
                names.push_back(NodeInspector::className(*c));
            }
        }
        scenes.push_back(std::move(names));
    }
    j["scenes"] = std::move(scenes);
    const engine::Scene* running = director->getRunningScene();
    j["tree"] = running ? node(*running) : json(nullptr);

    json store = json::object();
    for (const auto& [key, value] : engine::KeyValueStore::shared().snapshot()) store[key] = value;
    j["store"] = std::move(store);

    json audio = json::array();
    for (const auto& e : engine::AudioEngine::shared().log()) {
        // The filter compares script frames, not engine frames: with logsSince 100, an entry from
        // 99 is dropped and one from 100 stays.
        if (e.driverFrame < in.logsSince) continue;
        json entry = {
            {"frame", e.frame}, {"scriptFrame", e.driverFrame}, {"call", e.call}, {"file", e.file}};
        // The log's one number means what the call makes it mean.
        if (e.call == "playBackgroundMusic") {
            entry["loop"] = e.value != 0.0;
        } else if (e.call == "setBackgroundMusicVolume") {
            entry["volume"] = rounded(e.value);
        }
        audio.push_back(std::move(entry));
    }
    j["audio"] = std::move(audio);
    json host = json::array();
    if (in.host.is_array()) {
        for (const json& e : in.host) {
            // An entry without "scriptFrame" counts as frame 0, so it is kept only when logsSince
            // is 0.
            if (e.value("scriptFrame", std::uint64_t{0}) >= in.logsSince) host.push_back(e);
        }
    }
    j["host"] = std::move(host);
    j["liveObjects"] = engine::Object::liveObjects();
    return j;
}

bool StateDump::write(const json& dump, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // With the replace handler, invalid UTF-8 in a name or stored value becomes a replacement
    // character; the default handler would throw.
    out << dump.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
    // Closing flushes the buffer, so a late failure such as a full disk shows in the stream state
    // returned below.
    out.close();
    return static_cast<bool>(out);
}
