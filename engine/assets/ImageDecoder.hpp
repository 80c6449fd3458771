#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, rows top to bottom
};

struct ImageSize {
    int width = 0;
    int height = 0;
};

/// Decodes PNG files. Returns nothing for a missing or broken file.
class ImageDecoder {
public:
    [[nodiscard]] static std::optional<DecodedImage> decodePng(const std::filesystem::path& file);
    /// The size from the file's header, without decoding the pixels; nothing when the
    /// file is missing or its header is not a PNG's.
    [[nodiscard]] static std::optional<ImageSize> readPngSize(const std::filesystem::path& file);
};

}  // namespace engine
