/*
 * Checks that a PNG's size can be read from its first bytes, and that a file whose start is
 * damaged or missing gives no size. One small picture is written to a temporary folder, and the
 * bad files are cut or altered copies of it, run through one table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/ImageDecoder.hpp"
#include "support/HeapCount.hpp"
#include "support/PngFile.hpp"

using engine::ImageDecoder;
namespace fs = std::filesystem;

namespace {

/// The first `n` bytes of `from`, optionally with one byte changed, as a new file.
fs::path cutCopy(const fs::path& from, const fs::path& to, std::size_t n, int at = -1,
                 char value = 0) {
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // A length beyond the file keeps all of it, so the 1000 used below means the whole picture.
    bytes.resize(std::min(n, bytes.size()));
    if (at >= 0 && static_cast<std::size_t>(at) < bytes.size()) {
        bytes[static_cast<std::size_t>(at)] = value;
    }
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(to, std::ios::binary) << bytes;
    return to;
}

}  // namespace

TEST(ImageDecoder, ReadsTheSizeFromTheHeaderAloneAndRefusesWhatIsNoPngHeader) {
    const fs::path dir = fs::temp_directory_path() / "ft_png_size";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path good = dir / "good.png";
    ft_test::writeSolidPng(good, 37, 5, {1, 2, 3, 255});
    struct Case {
        const char* name;
        fs::path file;
        bool sized;
    };
    // A PNG starts with 8 bytes of signature, then 4 of chunk length, 4 of chunk type, 4 of width
    // and 4 of height, which makes 24. Byte 12 is thus the first letter of the type. Byte 19 is
    // the lowest byte of the width, and as 37 fits into it alone, clearing it makes the width
    // zero.
    const Case cases[] = {
        {"a whole picture", good, true},
        {"only its signature and header", cutCopy(good, dir / "head.png", 24), true},
        {"cut inside the header", cutCopy(good, dir / "short.png", 23), false},
        {"a damaged signature", cutCopy(good, dir / "sig.png", 1000, 1, 'Q'), false},
        {"a first chunk that is not the header", cutCopy(good, dir / "chunk.png", 1000, 12, 'X'),
         false},
        {"a width of zero", cutCopy(good, dir / "zero.png", 1000, 19, 0), false},
        {"no file", dir / "missing.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto size = ImageDecoder::readPngSize(c.file);
        ASSERT_EQ(size.has_value(), c.sized);
        if (size) {
            EXPECT_EQ(size->width, 37);
            EXPECT_EQ(size->height, 5);
        }
    }
    // The check runs when a picture is first asked for mid-scene: it must not allocate.
    if (HeapCount::available()) {
        // Counts from here, after the path has been built.
        HeapCount count;
        EXPECT_TRUE(ImageDecoder::readPngSize(good).has_value());
        EXPECT_EQ(count.allocations(), 0);
    }
    fs::remove_all(dir);
}
