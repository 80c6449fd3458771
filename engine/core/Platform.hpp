#pragma once

namespace engine {

/// Codes of the target-platform query.
enum TargetPlatform : int {
    kTargetLinux = 1,
    kTargetAndroid = 3,
    kTargetIphone = 4,
    kTargetIpad = 5,
};

/// The platform the game believes it runs on; Android unless a runner emulates another.
[[nodiscard]] int getTargetPlatform();
void setTargetPlatform(int code);

}  // namespace engine
