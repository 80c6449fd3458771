#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/MainThreadQueue.hpp"

using engine::MainThreadQueue;

namespace {

class MainThreadQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldSink = engine::setLogSink([this](const std::string& l) { m_log.push_back(l); });
    }
    void TearDown() override { engine::setLogSink(m_oldSink); }

    std::vector<std::string> m_log;
    std::function<void(const std::string&)> m_oldSink;
};

// A host that floods callbacks between two frames does not grow the game without bound:
// past the capacity a post is refused, said in the log once, and its function destroyed.
TEST_F(MainThreadQueueTest, AFullQueueRefusesPostsUntilTheFrameLoopRunsIt) {
    MainThreadQueue q;
    std::vector<std::size_t> ran;
    for (std::size_t i = 0; i < MainThreadQueue::kCapacity; ++i) {
        ASSERT_TRUE(q.post([&ran, i] { ran.push_back(i); }));
    }
    auto held = std::make_shared<int>(0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(q.post([held] {}));
    EXPECT_EQ(held.use_count(), 1) << "a refused function is destroyed at once";
    EXPECT_EQ(m_log.size(), 1u) << "one word for the whole run of refusals";
    q.runPending();
    ASSERT_EQ(ran.size(), MainThreadQueue::kCapacity);
    for (std::size_t i = 0; i < ran.size(); ++i) ASSERT_EQ(ran[i], i) << "in the order posted";
    EXPECT_TRUE(q.post([&ran] { ran.push_back(0); }));
    q.runPending();
    EXPECT_EQ(ran.size(), MainThreadQueue::kCapacity + 1);
}

// Once closed nothing runs: what waited is destroyed uncalled and counted, later posts are
// refused, and close waits for a function the frame loop is running at that moment.
TEST_F(MainThreadQueueTest, CloseWaitsForTheRunningFunctionsAndRunsNothingAfter) {
    MainThreadQueue q;
    std::atomic<bool> started{false}, release{false}, closeReturned{false};
    std::atomic<int> ranAfter{0};
    ASSERT_TRUE(q.post([&] {
        started = true;
        while (!release) std::this_thread::yield();
    }));
    std::thread frameLoop([&] { q.runPending(); });
    while (!started) std::this_thread::yield();
    auto waiting = std::make_shared<int>(0);
    ASSERT_TRUE(q.post([&ranAfter, waiting] { ++ranAfter; }));
    std::size_t dropped = 99;
    std::thread closer([&] {
        dropped = q.close();
        closeReturned = true;
    });
    while (!q.closed()) std::this_thread::yield();
    EXPECT_FALSE(q.post([&ranAfter] { ++ranAfter; }));
    EXPECT_FALSE(closeReturned) << "close returned while a posted function still ran";
    release = true;
    closer.join();
    frameLoop.join();
    EXPECT_EQ(dropped, 1u);
    EXPECT_EQ(waiting.use_count(), 1) << "the waiting function is destroyed, not kept";
    q.runPending();
    EXPECT_EQ(ranAfter, 0);
    EXPECT_EQ(q.close(), 0u);
}

// Host threads posting while the frame loop runs and then closes: every post that was taken
// runs exactly once or is counted by close; none is lost without a word. (Run under the
// thread sanitizer in the JVM build too.)
TEST_F(MainThreadQueueTest, PostsFromManyThreadsRunOnceOrAreCountedWhenClosed) {
    MainThreadQueue q;
    std::atomic<long> taken{0}, ran{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> hosts;
    for (int t = 0; t < 4; ++t) {
        hosts.emplace_back([&] {
            while (!stop) {
                if (q.post([&ran] { ++ran; })) ++taken;
            }
        });
    }
    std::size_t dropped = 0;
    std::thread frameLoop([&] {
        // Frames until a good many posts ran, then the end.
        while (ran < 2000) q.runPending();
        dropped = q.close();
    });
    frameLoop.join();
    stop = true;
    for (auto& h : hosts) h.join();
    EXPECT_EQ(taken.load(), ran.load() + static_cast<long>(dropped));
}

}  // namespace
