// Pictures are decoded when first drawn: the cache reads only a file's header, so sizes
// (and every layout that depends on them) are known at once, and the pixels come the
// first time a renderer asks for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/FileUtils.hpp"
#include "engine/assets/TextureCache.hpp"
#include "tests/engine/PictureFolder.hpp"

namespace {

using TextureCacheTest = ft_test::PictureFolder;
using ft_test::writePng;

TEST_F(TextureCacheTest, APictureHasItsSizeAtOnceAndItsPixelsOnlyWhenAskedFor) {
    writePng(m_dir / "wide.png", 6, 3, 200);
    // The count is shared by all textures, so only its growth from here means anything.
    const auto decodedBefore = engine::Texture::filesDecoded();
    engine::Texture* t = engine::TextureCache::shared().addImage("wide.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelsWide(), 6);
    EXPECT_EQ(t->pixelsHigh(), 3);
    EXPECT_FALSE(t->pixelsDecoded());
    EXPECT_EQ(engine::Texture::filesDecoded(), decodedBefore) << "nothing decoded yet";

    const std::uint64_t generation = t->generation();
    // The first call to pixels() decodes the file: 6 x 3 pixels of 4 bytes make 72. The later
    // calls reuse that result, which is why the count below grows by one only.
    ASSERT_EQ(t->pixels().size(), 6u * 3u * 4u);
    EXPECT_EQ(t->pixels()[0], 200);
    EXPECT_TRUE(t->pixelsDecoded());
    EXPECT_EQ(t->generation(), generation) << "decoding is not a change of pixels";
    EXPECT_FALSE(t->pixels().empty());
    EXPECT_EQ(engine::Texture::filesDecoded(), decodedBefore + 1) << "decoded once";
}

TEST_F(TextureCacheTest, AFileWhoseHeaderIsGoodButWhoseBodyIsNotDrawsNothingAndKeepsItsSize) {
    writePng(m_dir / "cut.png", 8, 8, 10);
    // A PNG's closing chunk takes 12 bytes, so cutting 20 also damages the chunk before it, while
    // the size at the front of the file stays readable.
    ft_test::cutShort(m_dir / "cut.png", 20);
    // The signature is right but no header chunk follows, so there is no size to read and addImage
    // returns null.
    std::ofstream(m_dir / "junk.png", std::ios::binary) << "\x89PNG\r\n\x1a\n broken";
    engine::Texture* cut = engine::TextureCache::shared().addImage("cut.png");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->pixelsWide(), 8);
    // Asking for pixels is what brings the damage to light. The texture stays usable with its
    // size, so layouts hold, and the file is listed among the missing ones.
    EXPECT_TRUE(cut->pixels().empty());
    EXPECT_TRUE(engine::FileUtils::shared().missingFiles().count("cut.png"));
    EXPECT_EQ(engine::TextureCache::shared().addImage("junk.png"), nullptr)
        << "a broken header is no picture at all";
    EXPECT_EQ(engine::TextureCache::shared().addImage("absent.png"), nullptr);
}

TEST_F(TextureCacheTest, AReloadReadsTheFileAgainWithItsNewSize) {
    writePng(m_dir / "dot.png", 2, 2, 200);
    engine::Texture* t = engine::TextureCache::shared().addImage("dot.png");
    ASSERT_NE(t, nullptr);
    // Reading a pixel here makes sure the old picture is decoded, so the reload has stale pixels
    // to replace.
    ASSERT_EQ(t->pixels()[0], 200);
    const std::uint64_t generation = t->generation();
    writePng(m_dir / "dot.png", 4, 2, 10);
    engine::TextureCache::shared().reloadAllTextures();
    EXPECT_NE(t->generation(), generation) << "backends upload it again";
    // The pointer taken before the reload is still the one in use: the texture is updated in
    // place, its width going from 2 to 4 and its pixels from 16 bytes to 32.
    EXPECT_EQ(t->pixelsWide(), 4);
    ASSERT_EQ(t->pixels().size(), 4u * 2u * 4u);
    EXPECT_EQ(t->pixels()[0], 10);
}

}  // namespace
