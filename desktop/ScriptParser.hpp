#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/ScriptCommand.hpp"

/// Reads input scripts: one command per line, "FRAME COMMAND ARGS"; blank lines and lines
/// starting with '#' are ignored; frames never decrease. A drag line becomes its down,
/// moves and up on the frames it spans, and the commands come out in frame order. The whole
/// script is checked before anything runs.
class ScriptParser {
public:
    /// The last frame a script may name: 100 hours of play, far past any real run, and a
    /// bound that keeps a mistyped frame from making a headless run that never ends.
    static constexpr std::uint64_t kMaxFrame = 100ull * 3600 * 60;

    struct Result {
        std::vector<ScriptCommand> commands;
        int errorLine = 0;  // 0 when the script could not be read at all
        std::string error;  // empty on success
        [[nodiscard]] bool ok() const { return error.empty(); }
        /// "FILE:LINE: reason" (or "FILE: reason").
        [[nodiscard]] std::string message(const std::string& file) const;
    };

    [[nodiscard]] static Result parse(std::string_view text);
    [[nodiscard]] static Result parseFile(const std::filesystem::path& file);
};
