#pragma once

#include <string>
#include <vector>

#include "desktop/RunnerOptions.hpp"

/// Parses the runner's command line. Pure: no I/O, so it can be tested on its own.
class OptionParser {
public:
    struct Result {
        RunnerOptions options;
        /// Empty on success; otherwise one line naming the offending option.
        std::string error;
        [[nodiscard]] bool ok() const { return error.empty(); }
    };

    /// `args` without the program name. Options take their value as the next argument
    /// or after '=' ("--size 480x800", "--size=480x800").
    [[nodiscard]] static Result parse(const std::vector<std::string>& args);
    /// The text --help prints.
    [[nodiscard]] static std::string usage(const std::string& program);
};
