#pragma once

#include <cstddef>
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

    /// The longest line a script may have, in bytes: room for a command and a path of the
    /// longest kind a system allows, and a bound on what one line of a streamed script makes
    /// the runner hold.
    static constexpr std::size_t kMaxLineBytes = 8192;

    struct Result {
        std::vector<ScriptCommand> commands;
        int errorLine = 0;  // 0 when the script could not be read at all
        std::string error;  // empty on success
        [[nodiscard]] bool ok() const { return error.empty(); }
        /// "FILE:LINE: reason" (or "FILE: reason").
        [[nodiscard]] std::string message(const std::string& file) const;
    };

    [[nodiscard]] static Result parse(std::string_view text);
    /// The error for a line longer than kMaxLineBytes.
    [[nodiscard]] static std::string lineTooLong();
    /// A word of a script as an error message shows it: cut after a few dozen bytes, so a
    /// word of megabytes does not come back whole.
    [[nodiscard]] static std::string shown(std::string_view word);
    [[nodiscard]] static Result parseFile(const std::filesystem::path& file);
};
