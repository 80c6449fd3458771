// Writes the menu icon in the sizes desktops look for (the hicolor theme's folders), scaled
// down from the largest icon of the pack. Each output pixel is the area-weighted mean of the
// source pixels it covers, in premultiplied alpha so the transparent corners do not darken
// the rim.
//
//   icon_sizes SOURCE.png OUT_DIR SIZE...   writes OUT_DIR/SIZExSIZE/apps/fitness-trail.png
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Rows are packed without padding, four bytes a pixel, so pixel (x, y) starts at (y * width + x) *
// 4.
struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // straight alpha, as libpng gives and takes them
};

// The size fields are set even when decoding the pixels then fails, so out is usable only after a
// true result.
bool readPng(const std::string& file, Rgba& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
    // Set between the two read calls: libpng converts whatever the file holds to 8-bit RGBA, and
    // PNG_IMAGE_SIZE depends on the format.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
}

bool writePng(const std::string& file, const Rgba& in) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(in.width);
    image.height = static_cast<png_uint_32>(in.height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, file.c_str(), 0, in.pixels.data(), 0, nullptr) != 0;
}

// How much of source cell [i, i+1) lies in output cell [o*step, (o+1)*step).
double overlap(int i, int o, double step) {
    // With step 2.5, output cell 0 covers [0, 2.5), so source cell 2 gives 0.5 to it and 0.5 to
    // output cell 1.
    const double lo = std::max<double>(i, o * step);
    const double hi = std::min<double>(i + 1, (o + 1) * step);
    return hi > lo ? hi - lo : 0.0;
}

// Needs a size from 1 up to both source sides, which main checks. The two axes scale separately,
// so a source that is not square is squeezed into one.
Rgba scaled(const Rgba& src, int size) {
    Rgba out;
    out.width = out.height = size;
    out.pixels.assign(static_cast<std::size_t>(size) * size * 4, 0);
    const double sx = static_cast<double>(src.width) / size;
    const double sy = static_cast<double>(src.height) / size;
    for (int oy = 0; oy < size; ++oy) {
        for (int ox = 0; ox < size; ++ox) {
            double sum[4] = {0, 0, 0, 0};
            double area = 0;
            // Starts at the source row holding the cell's top edge. The src.height test stops
            // rounding in (oy + 1) * sy from leading past the last row.
            for (int y = static_cast<int>(oy * sy); y < src.height && y < (oy + 1) * sy; ++y) {
                const double wy = overlap(y, oy, sy);
                for (int x = static_cast<int>(ox * sx); x < src.width && x < (ox + 1) * sx; ++x) {
                    const double w = wy * overlap(x, ox, sx);
                    const unsigned char* p =
                        &src.pixels[(static_cast<std::size_t>(y) * src.width + x) * 4];
                    const double a = p[3] / 255.0;
                    for (int c = 0; c < 3; ++c) sum[c] += w * p[c] * a;
                    sum[3] += w * a;
                    area += w;
                }
            }
            unsigned char* q = &out.pixels[(static_cast<std::size_t>(oy) * size + ox) * 4];
            const double alpha = area > 0 ? sum[3] / area : 0;
            for (int c = 0; c < 3; ++c) {
                // Dividing by the summed alpha returns to straight alpha: an opaque 200 and a
                // transparent pixel of equal area keep the colour at 200, while alpha becomes 0.5,
                // stored as 128. A fully transparent cell gets 0 instead of a division by zero.
                q[c] = static_cast<unsigned char>(sum[3] > 0 ? sum[c] / sum[3] + 0.5 : 0);
            }
            q[3] = static_cast<unsigned char>(alpha * 255.0 + 0.5);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SOURCE.png OUT_DIR SIZE...\n", argv[0]);
        return 2;
    }
    Rgba src;
    if (!readPng(argv[1], src)) {
        std::fprintf(stderr, "icon_sizes: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        // atoi gives 0 for text that does not start with a number, which the range test refuses.
        // Sizes before a refused one have already been written.
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > src.width || size > src.height) {
            std::fprintf(stderr, "icon_sizes: size %s is not between 1 and the source's\n",
                         argv[i]);
            return 2;
        }
        const std::string folder = std::string(argv[2]) + "/" + std::to_string(size) + "x" +
                                   std::to_string(size) + "/apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // ec is tested first, so nothing is scaled for a folder that could not be made. A folder
        // that already exists sets no error.
        if (ec || !writePng(folder + "/fitness-trail.png", scaled(src, size))) {
            std::fprintf(stderr, "icon_sizes: cannot write into %s\n", folder.c_str());
            return 1;
        }
    }
    return 0;
}
