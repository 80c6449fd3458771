// A temporary resource root with PNG files written on demand, and an empty texture cache
// around each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/FileUtils.hpp"
#include "engine/assets/TextureCache.hpp"
#include "support/PngFile.hpp"

namespace ft_test {

/// A `w` x `h` picture whose pixels are (red, x, y, 255), so rows and columns differ.
inline void writePng(const std::filesystem::path& path, int w, int h, std::uint8_t red) {
    writePngPixels(path, w, h, [red](int x, int y) {
        return Rgba{red, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 255};
    });
}

/// Drops the last `bytes` of a file: for a PNG, pixels cut short and no end, the header good.
inline void cutShort(const std::filesystem::path& path, std::size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    in.close();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << whole.substr(0, whole.size() - bytes);
}

class PictureFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir =
            std::filesystem::temp_directory_path() / ("ft_pictures_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        m_oldRoot = engine::FileUtils::shared().resourceRoot();
        engine::FileUtils::shared().setResourceRoot(m_dir);
        engine::TextureCache::shared().removeAllTextures();
    }
    void TearDown() override {
        engine::TextureCache::shared().setDecoder(nullptr);
        engine::TextureCache::shared().removeAllTextures();
        engine::FileUtils::shared().setResourceRoot(m_oldRoot);
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
    std::filesystem::path m_oldRoot;
};

}  // namespace ft_test
