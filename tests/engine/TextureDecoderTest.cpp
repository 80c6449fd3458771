// Pictures decoded ahead on the worker: the same pixels as a decode on first use, each
// file decoded once whichever thread gets there first, and nothing left dangling when
// textures go or the worker stops with work still queued.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.hpp"
#include "engine/assets/PictureGroups.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/assets/TextureDecoder.hpp"
#include "support/HeapCount.hpp"
#include "tests/engine/PictureFolder.hpp"

namespace {

using TextureDecoderTest = ft_test::PictureFolder;
using ft_test::writePng;

// One PNG to write: its name, its size in pixels and the value its first byte must have. The value
// differs for each entry, so pixels handed to the wrong texture compare unequal.
struct Picture {
    const char* name;
    int w, h;
    std::uint8_t red;
};
// Odd sizes and a big one, so a row or a picture cut short would show.
constexpr Picture kPictures[] = {{"a.png", 1, 1, 1},   {"b.png", 7, 3, 2},
                                 {"c.png", 3, 9, 3},   {"d.png", 300, 200, 4},
                                 {"e.png", 64, 64, 5}, {"f.png", 2, 255, 6}};

// Goes through addImage, so it serves an empty cache as well as one already holding the pictures,
// and pixels() makes whatever is not decoded yet. A picture that fails to load gives an empty
// vector, which keeps the result in step with kPictures, so two results can be compared whole.
std::vector<std::vector<std::uint8_t>> pixelsOfAll() {
    std::vector<std::vector<std::uint8_t>> out;
    for (const Picture& p : kPictures) {
        engine::Texture* t = engine::TextureCache::shared().addImage(p.name);
        // Stores a copy, so the result stays valid when the cache later drops its textures.
        out.push_back(t ? t->pixels() : std::vector<std::uint8_t>{});
    }
    return out;
}

TEST_F(TextureDecoderTest, PicturesDecodedAheadAreTheFilesPixelsAndAreNotDecodedAgain) {
    for (const Picture& p : kPictures) writePng(m_dir / p.name, p.w, p.h, p.red);
    // The reference, taken before this test sets a decoder.
    const auto onFirstUse = pixelsOfAll();
    // Without this the addImage calls below would find textures whose pixels are already made, and
    // the worker would have nothing to decode.
    engine::TextureCache::shared().removeAllTextures();

    auto decoder = engine::TextureDecoder::create();
    ASSERT_TRUE(decoder);
    auto& cache = engine::TextureCache::shared();
    cache.setDecoder(decoder.get());
    // The count runs on across the whole process, so the tests compare differences from a starting
    // value and not absolute numbers.
    const auto before = engine::Texture::filesDecoded();
    for (const Picture& p : kPictures) ASSERT_NE(cache.addImage(p.name), nullptr);
    // The count is only settled once the worker has finished; read earlier, it could be anything
    // from no new decodes to six.
    decoder->waitUntilIdle();
    EXPECT_EQ(engine::Texture::filesDecoded(), before + std::size(kPictures))
        << "every picture decoded without being asked for";
    for (const Picture& p : kPictures) {
        // textureForKey only looks the entry up. The flag stays false even though the worker has
        // finished, because it tells whether the pixels were asked for; pixels() has not been
        // called yet.
        EXPECT_FALSE(cache.textureForKey(p.name)->pixelsDecoded())
            << p.name << ": decoded ahead is not yet used";
    }
    EXPECT_EQ(pixelsOfAll(), onFirstUse);
    EXPECT_EQ(engine::Texture::filesDecoded(), before + std::size(kPictures))
        << "the pixels made ahead were used, not decoded again";
}

TEST_F(TextureDecoderTest, AHeaderWithABrokenBodyDecodedAheadDrawsNothingAndIsReported) {
    writePng(m_dir / "cut_ahead.png", 40, 40, 10);
    // Leaves enough of the file for the size to be read but not for the picture to be decoded. So
    // addImage succeeds and the width is 40, while pixels() comes back empty.
    ft_test::cutShort(m_dir / "cut_ahead.png", 30);
    auto decoder = engine::TextureDecoder::create();
    engine::TextureCache::shared().setDecoder(decoder.get());
    engine::Texture* cut = engine::TextureCache::shared().addImage("cut_ahead.png");
    ASSERT_NE(cut, nullptr);
    decoder->waitUntilIdle();
    // Has to stand before the pixels() call below, since that call puts the name on the list.
    EXPECT_FALSE(engine::FileUtils::shared().missingFiles().count("cut_ahead.png"))
        << "reported on the frame-loop thread, when it is used";
    EXPECT_TRUE(cut->pixels().empty());
    EXPECT_EQ(cut->pixelsWide(), 40);
    EXPECT_TRUE(engine::FileUtils::shared().missingFiles().count("cut_ahead.png"));
}

TEST_F(TextureDecoderTest, EachFileIsDecodedOnceWhoeverGetsThereFirst) {
    // Whatever the worker has reached when pixels are wanted at once, or when it stops
    // with work queued, every texture gets its pixels and no file is decoded twice.
    constexpr int kCount = 40;
    // Widths run from 90 to 129 and the red value is the index, so a texture given another file's
    // pixels is wrong in both its size and its first byte.
    for (int i = 0; i < kCount; ++i) {
        writePng(m_dir / (std::to_string(i) + ".png"), 90 + i, 60, static_cast<std::uint8_t>(i));
    }
    auto& cache = engine::TextureCache::shared();
    const auto before = engine::Texture::filesDecoded();
    {
        // Lives in this inner block so that it is destroyed while jobs may still be queued, with
        // the textures outliving it in the cache.
        auto decoder = engine::TextureDecoder::create();
        cache.setDecoder(decoder.get());
        for (int i = 0; i < kCount; ++i)
            ASSERT_NE(cache.addImage(std::to_string(i) + ".png"), nullptr);
        // The last ones are most likely still queued, the first ones done or under way.
        for (int i : {kCount - 1, kCount - 2, 0, kCount / 2}) {
            // There is deliberately no waitUntilIdle before this. The worker may not have begun
            // the file, may be in the middle of it or may be done, and in each case pixels() must
            // return the whole picture.
            const auto& px = cache.textureForKey(std::to_string(i) + ".png")->pixels();
            // Four bytes a pixel: for i = 39 the picture is 129 by 60, so 30960 bytes.
            ASSERT_EQ(px.size(), static_cast<std::size_t>(90 + i) * 60 * 4);
            EXPECT_EQ(px[0], i);
        }
        // The cache was given a bare pointer, so it has to let go of it before the decoder is
        // destroyed at the end of the block.
        cache.setDecoder(nullptr);
    }  // stopped, perhaps with jobs never begun
    // No decoder is left here, so a texture whose job was never begun has to decode its file
    // itself, and one whose job was finished has to use that result.
    for (int i = 0; i < kCount; ++i) {
        const auto& px = cache.textureForKey(std::to_string(i) + ".png")->pixels();
        ASSERT_EQ(px.size(), static_cast<std::size_t>(90 + i) * 60 * 4) << i;
        EXPECT_EQ(px[0], i);
        // The second byte of a pixel holds its column. For i = 5 the picture is 95 wide, so the
        // last pixel must have 94; a shifted or shortened row would give something else.
        EXPECT_EQ(px[px.size() - 4 + 1], 90 + i - 1) << "the last pixel's column";
    }
    // Two threads decoding the same file would push this above 40.
    EXPECT_EQ(engine::Texture::filesDecoded(), before + kCount);
}

TEST_F(TextureDecoderTest, TexturesDroppedOrReloadedWhileQueuedGetTheirFilesCurrentPixels) {
    // Twenty larger pictures give the worker enough to do that jobs are likely to be still open
    // when the reload and the removal happen.
    for (int i = 0; i < 20; ++i) writePng(m_dir / (std::to_string(i) + ".png"), 200, 100, 1);
    writePng(m_dir / "dot.png", 2, 2, 200);
    auto& cache = engine::TextureCache::shared();
    auto decoder = engine::TextureDecoder::create();
    cache.setDecoder(decoder.get());
    for (int i = 0; i < 20; ++i) cache.addImage(std::to_string(i) + ".png");
    engine::Texture* dot = cache.addImage("dot.png");
    // Lets the first dot.png be decoded ahead and stay unused, so that a finished but outdated
    // result is waiting when the file changes.
    decoder->waitUntilIdle();
    // Size and colour both change: the old 2x2 picture has 16 bytes starting with 200, the new 4x2
    // one 32 bytes starting with 10.
    writePng(m_dir / "dot.png", 4, 2, 10);
    cache.reloadAllTextures();  // everything queued again
    // Uses the pointer from before the reload, so reloading must refresh the existing Texture and
    // not put a new one in its place. Not waiting first means the new job may be in any state.
    ASSERT_EQ(dot->pixels().size(), 4u * 2u * 4u);
    EXPECT_EQ(dot->pixels()[0], 10) << "the old file's decode is not the reloaded picture";

    cache.removeAllTextures();  // jobs queued and under way lose their textures
    // Must return although the textures of the open jobs are gone; dot is not touched again after
    // the removal.
    decoder->waitUntilIdle();
    cache.setDecoder(nullptr);
    decoder.reset();
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(TextureDecoderTest, ADecoderSetLaterTakesThePicturesAlreadyCachedAndNotYetUsed) {
    writePng(m_dir / "used.png", 5, 5, 1);
    writePng(m_dir / "waiting.png", 5, 5, 2);
    auto& cache = engine::TextureCache::shared();
    // Decoded before the count is taken and before there is a decoder, so this picture must not be
    // queued again later.
    ASSERT_EQ(cache.addImage("used.png")->pixels()[0], 1);
    cache.addImage("waiting.png");
    const auto before = engine::Texture::filesDecoded();
    auto decoder = engine::TextureDecoder::create();
    // No addImage follows, so setDecoder itself has to queue what the cache already holds
    // undecoded.
    cache.setDecoder(decoder.get());
    decoder->waitUntilIdle();
    EXPECT_EQ(engine::Texture::filesDecoded(), before + 1) << "only the one not yet decoded";
    EXPECT_EQ(cache.textureForKey("waiting.png")->pixels()[0], 2);
    EXPECT_EQ(engine::Texture::filesDecoded(), before + 1);
}

}  // namespace

namespace {

// A manifest line holds a path, the format, the size as width x height and, for some, a tag such
// as digits=g that ties pictures of one group together.
engine::PictureGroups groupsOf(const std::string& manifest) {
    engine::PictureGroups groups;
    groups.parse(manifest);
    return groups;
}

// Asking for one member makes entries for all ten on the manifest's word alone. Whether an entry
// is true is settled when its own name is asked for: a wrong size is replaced by the file's, and a
// file that is not there takes its entry with it.
TEST_F(TextureDecoderTest, TheFirstPictureOfAGroupBringsTheRestWhichAreCheckedWhenAskedFor) {
    auto& cache = engine::TextureCache::shared();
    // Held by reference, so the checks below see names reported during the test.
    auto& missing = engine::FileUtils::shared().missingFiles();
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoded ahead" : "decoded on first use");
        // _0.._7 as the manifest says, _8 of another size than it says, _9 not on disk.
        const std::string g = ahead ? "ahead_" : "first_use_";
        // The prefix differs between the two passes, so a name reported missing in the first
        // cannot satisfy or spoil a check in the second.
        auto file = [&](int i) { return g + std::to_string(i) + ".png"; };
        for (int i = 0; i < 8; ++i) writePng(m_dir / file(i), 8, 10, 50);
        writePng(m_dir / file(8), 9, 10, 58);
        // Listed in the manifest, but without the tag and in another folder, so asking for a group
        // member must not bring it in.
        std::filesystem::create_directories(m_dir / "elsewhere");
        writePng(m_dir / "elsewhere/other.png", 8, 10, 60);
        std::string manifest;
        for (int i = 0; i < 10; ++i) manifest += file(i) + " png 8x10 digits=g\n";
        manifest += "elsewhere/other.png png 8x10\n";
        cache.removeAllTextures();
        cache.setPictureGroups(groupsOf(manifest));
        auto decoder = ahead ? engine::TextureDecoder::create() : nullptr;
        // In the first pass the pointer is null, which leaves the cache without a decoder.
        cache.setDecoder(decoder.get());
        const auto before = engine::Texture::filesDecoded();
        ASSERT_NE(cache.addImage(file(3)), nullptr);
        if (decoder) decoder->waitUntilIdle();
        for (int i = 0; i < 10; ++i) EXPECT_NE(cache.textureForKey(file(i)), nullptr) << i;
        EXPECT_EQ(cache.textureForKey("elsewhere/other.png"), nullptr)
            << "neither of the group nor of the folder";
        // Ten are the eight good files, the one of another size and the missing one, whose failed
        // attempt counts as well.
        EXPECT_EQ(engine::Texture::filesDecoded(), before + (ahead ? 10 : 0))
            << "the group (the missing one tried) decoded ahead only with a decoder";

        // Asked for by its own name, which the entry it replaces holds.
        engine::Texture* wide = cache.addImage(cache.textureForKey(file(8))->name());
        ASSERT_NE(wide, nullptr);
        EXPECT_EQ(wide->pixelsWide(), 9) << "the file's size, not the manifest's";
        EXPECT_EQ(wide->pixels()[0], 58);
        // 9 by 10 pixels give 360 bytes; the manifest's 8 by 10 would give 320.
        EXPECT_EQ(wide->pixels().size(), 9u * 10u * 4u);
        // With a decoder the worker has already tried this file and failed, yet that alone must
        // not report it.
        EXPECT_FALSE(missing.count(file(9))) << "not reported until asked for";
        EXPECT_EQ(cache.addImage(file(9)), nullptr);
        EXPECT_TRUE(missing.count(file(9)));
        // The failed request also removes the entry made from the manifest, so a look-up no longer
        // finds a picture that has no file.
        EXPECT_EQ(cache.textureForKey(file(9)), nullptr);
        engine::Texture* seven = cache.addImage(file(7));
        EXPECT_EQ(seven->pixelsWide(), 8);
        EXPECT_EQ(seven->pixels()[0], 50);
        cache.setDecoder(nullptr);
    }
    // The cache is shared, so groups left behind could bring unexpected pictures into another
    // test.
    cache.setPictureGroups({});
}

// These manifest lines carry no tag, so the folder is what ties the pictures together. The first
// one asked for brings in its neighbours, but not those in a subfolder or in another folder.
TEST_F(TextureDecoderTest, TheFirstPictureOfAFolderBringsTheFolderSoLaterFirstUsesAreLookUps) {
    const bool counting = HeapCount::available();  // not under the address sanitizer
    auto& cache = engine::TextureCache::shared();
    auto& missing = engine::FileUtils::shared().missingFiles();
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoded ahead" : "decoded on first use");
        const std::string st = ahead ? "ahead/" : "first_use/";
        for (const char* sub : {"", "sub/"}) std::filesystem::create_directories(m_dir / st / sub);
        std::filesystem::create_directories(m_dir / "other");
        writePng(m_dir / st / "bg.png", 6, 4, 10);
        writePng(m_dir / st / "rock.png", 3, 3, 11);
        writePng(m_dir / st / "wrong.png", 5, 5, 12);  // the manifest says 4x4
        writePng(m_dir / st / "sub/deeper.png", 2, 2, 13);
        writePng(m_dir / "other/d.png", 2, 2, 14);
        cache.removeAllTextures();
        // gone.png is listed but never written, and wrong.png is listed with a size its file does
        // not have.
        cache.setPictureGroups(groupsOf(st + "bg.png png 6x4\n" + st + "rock.png png 3x3\n" + st +
                                        "wrong.png png 4x4\n" + st + "gone.png png 3x3\n" + st +
                                        "sub/deeper.png png 2x2\nother/d.png png 2x2\n"));
        auto decoder = ahead ? engine::TextureDecoder::create() : nullptr;
        cache.setDecoder(decoder.get());
        const auto before = engine::Texture::filesDecoded();
        ASSERT_NE(cache.addImage(st + "bg.png"), nullptr);
        if (decoder) decoder->waitUntilIdle();
        for (const char* in : {"rock.png", "wrong.png", "gone.png"}) {
            EXPECT_NE(cache.textureForKey(st + in), nullptr) << in;
        }
        EXPECT_EQ(cache.textureForKey(st + "sub/deeper.png"), nullptr) << "a folder of its own";
        EXPECT_EQ(cache.textureForKey("other/d.png"), nullptr);
        // The four are bg.png, rock.png, wrong.png and the failed attempt at gone.png.
        EXPECT_EQ(engine::Texture::filesDecoded(), before + (ahead ? 4 : 0))
            << "the folder (the missing one tried) decoded ahead only with a decoder";

        // Built before the counting starts, so the string's own memory is not charged to the
        // look-up.
        const std::string rockName = st + "rock.png";
        engine::Texture* rock = nullptr;
        {
            // Made right before the call and dropped right after the check, so it covers this one
            // addImage.
            HeapCount heap;
            rock = cache.addImage(rockName);
            // Only the pass with a decoder is held to zero; without one, checking the picture may
            // need its file.
            if (ahead && counting) {
                EXPECT_EQ(heap.allocations(), 0) << "a look-up and a check, no file read";
            }
        }
        ASSERT_NE(rock, nullptr);
        EXPECT_EQ(rock->pixels()[0], 11);
        engine::Texture* wrong = cache.addImage(st + "wrong.png");
        ASSERT_NE(wrong, nullptr);
        EXPECT_EQ(wrong->pixelsWide(), 5) << "the file's size, not the manifest's";
        EXPECT_EQ(wrong->pixels()[0], 12);

        // A missing picture, listed or not, is looked for once and reported once.
        for (const std::string& absent : {st + "gone.png", st + "never_listed.png"}) {
            EXPECT_EQ(cache.addImage(absent), nullptr) << absent;
            EXPECT_TRUE(missing.count(absent)) << absent;
            // Counts the second request alone. The first may search the disk and allocate, while
            // the second has to answer null from what the cache remembers.
            HeapCount heap;
            EXPECT_EQ(cache.addImage(absent), nullptr) << absent;
            if (counting) {
                EXPECT_EQ(heap.allocations(), 0) << absent << " looked for again";
            }
        }
        // Left out when the folder was brought in, the deeper picture still loads when asked for
        // by name.
        ASSERT_NE(cache.addImage(st + "sub/deeper.png"), nullptr);
        cache.setDecoder(nullptr);
    }
    cache.removeAllTextures();
    cache.setPictureGroups({});
}

// The first detailFor call is the turning point: before it, new pictures are decoded ahead
// themselves, and after it their detail copies are, where they have one.
TEST_F(TextureDecoderTest, OnceDetailsAreDrawnEveryNewPictureHasItsDetailDecodedAheadInstead) {
    std::filesystem::create_directories(m_dir / "ipad");
    writePng(m_dir / "first.png", 4, 3, 1);
    // A detail copy lies under ipad/ with the same name and twice the size, here 8x6 for 4x3.
    // Every file has its own red value, so the first byte tells which file was read.
    writePng(m_dir / "ipad" / "first.png", 8, 6, 2);
    writePng(m_dir / "later.png", 5, 5, 3);
    writePng(m_dir / "ipad" / "later.png", 10, 10, 4);
    writePng(m_dir / "plain.png", 5, 5, 5);  // no detail copy
    auto& cache = engine::TextureCache::shared();
    auto decoder = engine::TextureDecoder::create();
    cache.setDecoder(decoder.get());
    engine::Texture* first = cache.addImage("first.png");
    ASSERT_NE(first, nullptr);
    const engine::Texture& firstDetail = cache.detailFor(*first);  // a renderer draws details
    ASSERT_NE(&firstDetail, first);
    decoder->waitUntilIdle();

    // Taken once the worker is idle, so the work on first.png and its copy stays out of the
    // difference.
    const auto before = engine::Texture::filesDecoded();
    engine::Texture* later = cache.addImage("later.png");
    engine::Texture* plain = cache.addImage("plain.png");
    decoder->waitUntilIdle();
    EXPECT_EQ(engine::Texture::filesDecoded(), before + 2)
        << "the detail of the one, the picture itself of the other";
    const engine::Texture& laterDetail = cache.detailFor(*later);
    ASSERT_NE(&laterDetail, later);
    EXPECT_EQ(laterDetail.pixels()[0], 4);
    // With no copy on disk detailFor gives back the texture it was passed, so addresses are
    // compared and not contents.
    EXPECT_EQ(&cache.detailFor(*plain), plain);
    EXPECT_EQ(plain->pixels()[0], 5);
    EXPECT_EQ(firstDetail.pixels()[0], 2);
    EXPECT_EQ(engine::Texture::filesDecoded(), before + 2) << "each used as made ahead";
    // Decodes later.png itself and so raises the count; it has to come after the last comparison
    // with before.
    EXPECT_EQ(later->pixels()[0], 3) << "the picture itself still decodes when asked for";

    // A group's members not yet asked for have their copies decoded and their own size
    // read ahead, so that the frame that first asks for one reads no file to check it.
    for (const char* n : {"m_0.png", "m_1.png"}) {
        writePng(m_dir / n, 6, 6, 7);
        writePng(m_dir / "ipad" / n, 12, 12, 8);
    }
    writePng(m_dir / "m_2.png", 7, 6, 9);              // the manifest has it 6x6
    writePng(m_dir / "ipad" / "m_2.png", 12, 12, 10);  // twice the manifest's size
    cache.setPictureGroups(
        groupsOf("m_0.png png 6x6 same=m\nm_1.png png 6x6 same=m\n"
                 "m_2.png png 6x6 same=m\n"));
    const auto beforeGroup = engine::Texture::filesDecoded();
    ASSERT_NE(cache.addImage("m_0.png"), nullptr);
    decoder->waitUntilIdle();
    EXPECT_EQ(engine::Texture::filesDecoded(), beforeGroup + 3)
        << "the three copies; of m_1 and m_2 themselves only their sizes";
    engine::Texture* m1 = cache.addImage("m_1.png");
    ASSERT_NE(m1, nullptr);
    EXPECT_EQ(cache.detailFor(*m1).pixels()[0], 8);
    EXPECT_EQ(m1->pixels()[0], 7) << "its own pixels, decoded when asked for";
    engine::Texture* m2 = cache.addImage("m_2.png");
    ASSERT_NE(m2, nullptr);
    // The 12x12 copy agrees with the manifest's 6x6 but not with the real 7x6 file. Working the
    // size out from the copy or the manifest would give 6 here.
    EXPECT_EQ(m2->pixelsWide(), 7) << "the size read ahead is the file's";
    EXPECT_EQ(m2->pixels()[0], 9);
    cache.setPictureGroups({});
}

}  // namespace

// Here nothing decodes in the background; the caller does the work, one picture for each runOne
// call.
TEST_F(TextureDecoderTest, WithoutWorkersEachRunDecodesOneWaitingPictureAndSkipsTheOnesDrawn) {
    for (const Picture& p : kPictures) writePng(m_dir / p.name, p.w, p.h, p.red);
    const auto onFirstUse = pixelsOfAll();
    auto& cache = engine::TextureCache::shared();
    cache.removeAllTextures();

    auto decoder = engine::TextureDecoder::createWithoutWorkers();
    cache.setDecoder(decoder.get());
    const auto before = engine::Texture::filesDecoded();
    for (const Picture& p : kPictures) ASSERT_NE(cache.addImage(p.name), nullptr);
    EXPECT_EQ(engine::Texture::filesDecoded(), before) << "nothing decodes until asked";
    // Two drawn at once decode on the spot; their jobs then cost a later run nothing.
    (void)cache.textureForKey("a.png")->pixels();
    (void)cache.textureForKey("b.png")->pixels();
    EXPECT_EQ(engine::Texture::filesDecoded(), before + 2);
    // Starts at 2 because a.png and b.png are done. With i = 2 the total becomes before + 3, and
    // with i = 5 it reaches before + 6.
    for (std::size_t i = 2; i < std::size(kPictures); ++i) {
        // The first run has to pass over the jobs of the two drawn pictures and still decode one
        // in the same call; stopping at a finished job would leave the count unchanged.
        ASSERT_TRUE(decoder->runOne()) << i;
        EXPECT_EQ(engine::Texture::filesDecoded(), before + i + 1) << "one picture a run";
    }
    // False says that no picture is waiting, so a caller can tell when to stop.
    EXPECT_FALSE(decoder->runOne());
    EXPECT_EQ(pixelsOfAll(), onFirstUse);
    EXPECT_EQ(engine::Texture::filesDecoded(), before + std::size(kPictures))
        << "the pictures decoded ahead are used, not decoded again";
    // The decoder is destroyed at the end of the test while the shared cache lives on, so the
    // cache must not keep its pointer.
    cache.setDecoder(nullptr);
}
