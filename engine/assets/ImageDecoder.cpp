/*
 * Reads PNG files in two ways: decodePng() has libpng produce the whole picture as RGBA bytes,
 * while readPngSize() parses only the leading bytes for the dimensions. Both return nothing on
 * failure. A size from readPngSize() does not prove that the rest of the file decodes.
 */
#include "engine/assets/ImageDecoder.hpp"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine {

std::optional<DecodedImage> ImageDecoder::decodePng(const std::filesystem::path& file) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    DecodedImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // The size macro depends on the format, so that is set first: at four bytes a pixel, 100 x 50
    // needs 20000 bytes.
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

std::optional<ImageSize> ImageDecoder::readPngSize(const std::filesystem::path& file) {
    // The signature and the header chunk, read into the stack with a bare descriptor: a
    // size check mid-scene allocates nothing (a stream or libpng's reader would).
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Signature 8 bytes, chunk length 4, chunk type 4, width 4, height 4.
    unsigned char head[24];
    std::size_t got = 0;
    // read() may return fewer bytes than asked, so it repeats until the header is full, the file
    // ends or an error occurs.
    while (got < sizeof head) {
        const ssize_t n = ::read(fd, head + got, sizeof head - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got < sizeof head || std::memcmp(head, kSignature, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    // PNG integers are big-endian: bytes 00 00 01 2C give 300.
    auto word = [&](int at) {
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
               (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
    };
    const std::uint32_t length = word(8);
    const std::uint32_t w = word(16);
    const std::uint32_t h = word(20);
    // As the format allows: 13 bytes of header, sides from 1 to 2^31 - 1.
    if (length != 13 || w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace engine
