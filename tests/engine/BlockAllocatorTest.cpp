#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "engine/actions/MoveTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/core/BlockAllocator.hpp"
#include "engine/core/PoolAllocator.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "support/SceneHarness.hpp"

using engine::BlockAllocator;

namespace {

bool aligned(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % BlockAllocator::kAlignment == 0;
}

}  // namespace

TEST(BlockAllocator, BlocksOfEverySizeAreAlignedAndNeverOverlap) {
    BlockAllocator a;
    // Every size up to the largest class and a few above it, several blocks each, all
    // alive at once and each filled with its own byte.
    std::vector<std::pair<unsigned char*, std::size_t>> blocks;
    for (std::size_t size = 1; size <= BlockAllocator::kMaxBlockSize + 64; size += 7) {
        for (int k = 0; k < 3; ++k) {
            auto* p = static_cast<unsigned char*>(a.allocate(size));
            ASSERT_TRUE(aligned(p)) << size;
            std::memset(p, static_cast<int>(blocks.size() & 0xff), size);
            blocks.emplace_back(p, size);
        }
    }
    EXPECT_EQ(a.blocksInUse(), blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto [p, size] = blocks[i];
        for (std::size_t b = 0; b < size; ++b) {
            ASSERT_EQ(p[b], static_cast<unsigned char>(i & 0xff))
                << "block " << i << " was overwritten";
        }
    }
    for (const auto& [p, size] : blocks) a.free(p, size);
    EXPECT_EQ(a.blocksInUse(), 0u);
}

TEST(BlockAllocator, FreedBlocksAreReusedSoTheChunksStopGrowing) {
    BlockAllocator a;
    struct Case {
        std::size_t size;
        bool pooled;
    };
    for (const Case c : {Case{24, true}, Case{200, true}, Case{BlockAllocator::kMaxBlockSize, true},
                         Case{BlockAllocator::kMaxBlockSize + 1, false}}) {
        // Warm up with as many live blocks as a busy frame would have, then churn.
        std::vector<void*> live;
        for (int i = 0; i < 100; ++i) live.push_back(a.allocate(c.size));
        for (void* p : live) a.free(p, c.size);
        const std::size_t reserved = a.reservedBytes();
        if (c.pooled) {
            EXPECT_GT(reserved, 0u) << c.size;
        }
        std::set<void*> seen(live.begin(), live.end());
        for (int round = 0; round < 50; ++round) {
            live.clear();
            for (int i = 0; i < 100; ++i) live.push_back(a.allocate(c.size));
            for (void* p : live) {
                if (c.pooled) {
                    EXPECT_TRUE(seen.count(p)) << c.size << ": a block from outside";
                }
                a.free(p, c.size);
            }
        }
        EXPECT_EQ(a.reservedBytes(), reserved) << c.size;
        EXPECT_EQ(a.blocksInUse(), 0u) << c.size;
    }
}

TEST(BlockAllocator, ThreadsAllocatingAtOnceGetDistinctBlocks) {
    BlockAllocator a;
    // Each thread stamps its blocks with its own id and checks them before giving them back:
    // two threads handed the same block see the other's stamp.
    auto work = [&a](std::uint32_t id, bool* ok) {
        std::vector<std::uint32_t*> mine;
        for (int round = 0; round < 200; ++round) {
            for (int i = 0; i < 50; ++i) {
                auto* p = static_cast<std::uint32_t*>(a.allocate(48));
                for (int w = 0; w < 12; ++w) p[w] = id;
                mine.push_back(p);
            }
            for (std::uint32_t* p : mine) {
                for (int w = 0; w < 12; ++w) *ok = *ok && p[w] == id;
                a.free(p, 48);
            }
            mine.clear();
        }
    };
    bool ok1 = true, ok2 = true;
    std::thread t1(work, 1u, &ok1);
    std::thread t2(work, 2u, &ok2);
    t1.join();
    t2.join();
    EXPECT_TRUE(ok1 && ok2);
    EXPECT_EQ(a.blocksInUse(), 0u);
}

TEST(BlockAllocator, NodesAndActionsMadeAndDroppedEveryFrameReuseTheirBlocks) {
    if (!BlockAllocator::kPooling) GTEST_SKIP() << "blocks come from the heap in this build";
    test::SceneHarness h(480, 800);
    h.run(engine::Scene::create());
    auto& shared = BlockAllocator::shared();
    auto frame = [&h] {
        // What a tap's effect makes: a sprite with a name, a sequence of two parts.
        auto* s = engine::Sprite::create("iphone/FTGames/UICommon/a_picture_name_that_is_long.png");
        h.running()->addChild(s);
        s->runAction(engine::Sequence::create(engine::MoveTo::create(0.1f, {10, 10}),
                                              engine::MoveTo::create(0.1f, {0, 0})));
        h.step();
        s->removeFromParent();
        h.step();
    };
    for (int i = 0; i < 5; ++i) frame();
    const std::size_t reserved = shared.reservedBytes();
    const std::size_t inUse = shared.blocksInUse();
    for (int i = 0; i < 200; ++i) frame();
    EXPECT_EQ(shared.reservedBytes(), reserved);
    EXPECT_EQ(shared.blocksInUse(), inUse) << "every block given back";
}

namespace {
struct alignas(64) WideObject : engine::Object {
    unsigned char bytes[64];
};
}  // namespace

TEST(BlockAllocator, AnOverAlignedObjectKeepsItsAlignment) {
    // Made and destroyed a few times: one served from a 16-byte block would show in
    // the address, and handing a heap block to the pool (or back) in the sanitizers.
    for (int i = 0; i < 4; ++i) {
        auto* o = new WideObject();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(o) % 64, 0u);
        o->release();
    }
}

TEST(PoolAllocator, ContainersUsingItBehaveAsOrdinaryOnes) {
    engine::PoolVector<int> v;
    for (int i = 0; i < 1000; ++i) v.push_back(i);  // past the largest class: heap-served
    engine::PoolVector<int> moved = std::move(v);
    EXPECT_EQ(moved.size(), 1000u);
    EXPECT_EQ(moved[999], 999);
    engine::PoolString s("a name longer than the string's own small buffer");
    engine::PoolString copy = s;
    s.assign("short");
    EXPECT_EQ(copy, "a name longer than the string's own small buffer");
    EXPECT_EQ(s, "short");
}
