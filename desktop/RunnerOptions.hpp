#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

/// The target-platform class a desktop run emulates (the game picks its picture folders
/// and sizes by it). The tablet class is not among them: its layout doubles the game's
/// offsets on a canvas that stays 320 units wide.
enum class EmulatedDevice : std::uint8_t { Android, IPhone, IPhoneRetina };

/// Everything the command line of `fitness-trail` can set.
struct RunnerOptions {
    int widthPx = 480;
    int heightPx = 800;
    EmulatedDevice device = EmulatedDevice::Android;
    std::optional<std::filesystem::path> dataDir;    // default: SDL_GetPrefPath
    std::optional<std::filesystem::path> resources;  // default: built-in or next to the binary
    bool headless = false;
    /// Headless: draw every frame, as a window does (by default only a screenshot draws).
    bool drawEveryFrame = false;
    std::optional<std::uint64_t> frames;  // stop after this many frames
    std::optional<std::filesystem::path> script;
    std::optional<std::uint64_t> seed;
    /// Body keypoints played from frame 0 as if a camera saw them (camera play).
    std::optional<std::filesystem::path> keypointsFile;
    bool fullscreen = false;
    bool mute = false;
    bool help = false;
};

/// Name of a device as the command line writes it ("iphone-retina").
[[nodiscard]] const char* emulatedDeviceName(EmulatedDevice device);
