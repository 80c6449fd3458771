#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {
class Node;
}

/// The runner's picture of the game's state as JSON, for tests and debugging:
/// frame, window, canvas, scenes (the stack, bottom to top, each as its children's class
/// names), tree (the running scene), store, audio and host logs. Numbers are rounded to
/// 1/10000 so the text is readable and stable. Log entries carry the engine's frame
/// ("frame", which stands still in the background) and the script's ("scriptFrame");
/// an audio entry names its number: "loop" for a music play, "volume" for a volume call.
class StateDump {
public:
    struct Inputs {
        std::uint64_t frame = 0;
        int windowWidthPx = 0;
        int windowHeightPx = 0;
        /// The host-call log as the shell records it (an array); null gives [].
        nlohmann::json host;
        /// Log entries made before this script frame are left out.
        std::uint64_t logsSince = 0;
    };

    /// Reads the director, the store and the audio front.
    [[nodiscard]] static nlohmann::json build(const Inputs& inputs);
    /// One node and its subtree.
    [[nodiscard]] static nlohmann::json node(const engine::Node& node);
    /// build() written to a file (pretty-printed, ends with a newline). False on failure.
    static bool write(const nlohmann::json& dump, const std::filesystem::path& file);
};
