#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/sdl/SdlCopyPages.hpp"
#include "engine/platform/sdl/SdlRenderer.hpp"

using namespace engine;

namespace {

bool overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class SdlCopyPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        target.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
        renderer = SDL_CreateSoftwareRenderer(target.get());
        ASSERT_TRUE(renderer);
    }
    void TearDown() override { SDL_DestroyRenderer(renderer); }

    SdlSurfacePtr target;
    SDL_Renderer* renderer = nullptr;
    const int plain = SdlCopyPages::classOf(SDL_BLENDMODE_BLEND, {255, 255, 255, 255});
    const int faded = SdlCopyPages::classOf(SDL_BLENDMODE_BLEND, {255, 255, 255, 100});
};

}  // namespace

TEST_F(SdlCopyPagesTest, SlotsNeverOverlapAndPagesKeepToOneBlitClass) {
    SdlCopyPages pages(renderer, 256, 256, 3);
    ASSERT_EQ(pages.pageCount(), 3);
    EXPECT_EQ(pages.bytes(), 3u * 256 * 256 * 4);
    // a flip-book's frames, digits, buttons, in three blit states
    std::vector<SdlCopyPages::Slot> slots;
    const int classes[3] = {plain, faded, SdlCopyPages::kOwnBlit};
    for (int i = 0; i < 90; ++i) {
        const int w = 10 + (i * 37) % 70;
        const int h = 8 + (i * 53) % 40;
        const SdlCopyPages::Slot s = pages.allocate(w, h, classes[i % 3]);
        if (s.page < 0) continue;  // full
        EXPECT_EQ(s.rect.w, w);
        EXPECT_EQ(s.rect.h, h);
        EXPECT_GE(s.rect.x, 0);
        EXPECT_GE(s.rect.y, 0);
        EXPECT_LE(s.rect.x + w, 256);
        EXPECT_LE(s.rect.y + h, 256);
        slots.push_back(s);
    }
    EXPECT_GT(slots.size(), 40u);
    std::size_t used = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        used += static_cast<std::size_t>(slots[i].rect.w) * slots[i].rect.h * 4;
        for (std::size_t j = i + 1; j < slots.size(); ++j) {
            if (slots[i].page != slots[j].page) continue;
            EXPECT_FALSE(overlap(slots[i].rect, slots[j].rect)) << i << " and " << j;
            // copies SDL blits in different states never share a page
            if (slots[i].blitClass != SdlCopyPages::kOwnBlit &&
                slots[j].blitClass != SdlCopyPages::kOwnBlit) {
                EXPECT_EQ(slots[i].blitClass, slots[j].blitClass) << i << " and " << j;
            }
        }
    }
    EXPECT_EQ(pages.usedBytes(), used);
    for (const auto& s : slots) pages.release(s);
    EXPECT_EQ(pages.usedBytes(), 0u);
    for (int p = 0; p < pages.pageCount(); ++p) EXPECT_TRUE(pages.empty(p));
}

TEST_F(SdlCopyPagesTest, FreedRoomIsTakenAgain) {
    SdlCopyPages pages(renderer, 100, 100, 1);
    // too big for any page, or no room left: no slot
    EXPECT_LT(pages.allocate(101, 10, plain).page, 0);
    const auto a = pages.allocate(40, 50, plain);
    const auto b = pages.allocate(40, 50, plain);
    const auto c = pages.allocate(20, 50, plain);
    const auto d = pages.allocate(100, 50, plain);
    ASSERT_GE(a.page, 0);
    ASSERT_GE(b.page, 0);
    ASSERT_GE(c.page, 0);
    ASSERT_GE(d.page, 0);
    EXPECT_LT(pages.allocate(10, 10, plain).page, 0) << "full";
    // two neighbours freed make room for one as wide as both
    pages.release(a);
    pages.release(b);
    const auto wide = pages.allocate(80, 45, plain);
    EXPECT_GE(wide.page, 0);
    EXPECT_EQ(wide.rect.y, a.rect.y);
    // a page emptied takes another blit state, and a picture as big as itself
    pages.release(wide);
    pages.release(c);
    pages.release(d);
    EXPECT_TRUE(pages.empty(0));
    const auto whole = pages.allocate(100, 100, faded);
    EXPECT_EQ(whole.page, 0);
    EXPECT_LT(pages.allocate(1, 1, plain).page, 0) << "a faded page takes no plain copy";
}

TEST_F(SdlCopyPagesTest, AnEmptyPageKeepsTheBlitStateSdlLastUsedItIn) {
    // Choosing an empty page SDL last blitted in the class asked for spares SDL a new blit
    // mapping (an allocation).
    SdlCopyPages pages(renderer, 64, 64, 3);
    pages.noteBlit(0, plain);
    pages.noteBlit(1, faded);
    pages.noteBlit(2, plain);
    EXPECT_EQ(pages.allocate(8, 8, faded).page, 1);
    EXPECT_EQ(pages.allocate(8, 8, plain).page, 0);
}
