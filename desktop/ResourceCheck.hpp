#pragma once

#include <filesystem>
#include <optional>
#include <string>

/// Whether a resources folder can be the game's at all, checked before anything loads: a
/// wrong folder would otherwise show as a black window and a missing-file line per picture.
class ResourceCheck {
public:
    /// Null when `folder` is a folder with something in it and, when `marker` is not empty,
    /// holds that file. Otherwise one sentence naming the folder and what is wrong.
    [[nodiscard]] static std::optional<std::string> problem(const std::filesystem::path& folder,
                                                            const std::string& marker);
};
