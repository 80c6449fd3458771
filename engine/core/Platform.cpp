/*
 * Holds the platform code in one unsynchronised global, initially Android.
 */
#include "engine/core/Platform.hpp"

namespace engine {

namespace {
int g_platform = kTargetAndroid;
}

int getTargetPlatform() { return g_platform; }
void setTargetPlatform(int code) { g_platform = code; }

}  // namespace engine
