// Picture files for tests, written with libpng as the game's own files are.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace ft_test {

struct Rgba {
    std::uint8_t r, g, b, a;
};

/// Writes a `w` x `h` RGBA picture whose pixel (x, y) is `pixel(x, y)`.
template <class PixelAt>
void writePngPixels(const std::filesystem::path& path, int w, int h, PixelAt pixel) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<std::uint8_t> row;
    for (int y = 0; y < h; ++y) {
        row.clear();
        for (int x = 0; x < w; ++x) {
            const Rgba c = pixel(x, y);
            row.insert(row.end(), {c.r, c.g, c.b, c.a});
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

/// A `w` x `h` picture of one colour.
inline void writeSolidPng(const std::filesystem::path& path, int w, int h,
                          Rgba c = {255, 255, 255, 255}) {
    writePngPixels(path, w, h, [c](int, int) { return c; });
}

}  // namespace ft_test
