/*
 * Reads PNG files through libpng's simplified API, either in full or just for the size. Both paths
 * begin the same way and must release libpng's state if they do not complete the read.
 */
#include "engine/assets/ImageDecoder.hpp"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace engine {

std::optional<DecodedImage> ImageDecoder::decodePng(const std::filesystem::path& file) {
    png_image image;
    // libpng expects a zeroed struct with its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
    // Must precede the buffer sizing, which depends on it: 2 x 3 pixels in RGBA need 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    DecodedImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

std::optional<ImageSize> ImageDecoder::readPngSize(const std::filesystem::path& file) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Reads the signature and the header chunks only.
    if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
    ImageSize size{static_cast<int>(image.width), static_cast<int>(image.height)};
    // The pixels are never read, so the open read is ended here.
    png_image_free(&image);
    return size;
}

}  // namespace engine
