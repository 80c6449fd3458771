/*
 * Formats each line into a stack buffer, then hands it to the sink or stderr under one mutex, so
 * lines from different threads do not mix.
 */
#include "engine/core/Log.hpp"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {

namespace {
std::mutex g_mutex;
std::function<void(const std::string&)> g_sink;
}  // namespace

void log(const char* format, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    // Text beyond 1023 characters is cut off.
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        // Runs with the mutex held, so a sink must not call log() or setLogSink().
        g_sink(buf);
    } else {
        std::fprintf(stderr, "%s\n", buf);
    }
}

std::function<void(const std::string&)> setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(g_mutex);
    return std::exchange(g_sink, std::move(sink));
}

}  // namespace engine
