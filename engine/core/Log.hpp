#pragma once

#include <functional>
#include <string>

namespace engine {

/// The engine's log: printf-style lines to stderr (and to an optional sink for tests).
/// Any thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Replaces where log lines go (null restores stderr). Returns the previous sink.
std::function<void(const std::string&)> setLogSink(std::function<void(const std::string&)> sink);

}  // namespace engine
