/*
 * Exercises the process-wide service that keeps the host's reward answer and the music switch,
 * from one thread and from several. The instance outlives each test, so a test records the state
 * it needs before reading it back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "shell/bridge/GameSharedService.hpp"

namespace {

GameSharedService::RewardTexts textsOf(const std::string& stem) {
    return {stem + "1", stem + "2", stem + "3", stem + "4", stem + "5"};
}

TEST(GameSharedServiceTest, OneInstanceFromEveryThread) {
    GameSharedService* here = GameSharedService::getGameInstance();
    GameSharedService* there = nullptr;
    // The join makes the other thread's write to there visible before the comparison.
    std::thread([&] { there = GameSharedService::getGameInstance(); }).join();
    EXPECT_EQ(here, there);
}

TEST(GameSharedServiceTest, RewardAnswersReplaceEachOther) {
    GameSharedService* s = GameSharedService::getGameInstance();
    s->recordRewardGranted(textsOf("a"));
    s->recordRewardRefused();
    EXPECT_TRUE(s->rewardAnswered());
    EXPECT_FALSE(s->rewardGranted());

    // A grant after a refusal: granted again, and every one of the five texts is new.
    s->recordRewardGranted(textsOf("b"));
    const auto state = s->rewardState();
    EXPECT_TRUE(state.answered);
    EXPECT_TRUE(state.granted);
    EXPECT_EQ(state.texts, textsOf("b"));
    EXPECT_EQ(s->rewardTexts(), textsOf("b"));
}

TEST(GameSharedServiceTest, MusicSwitch) {
    GameSharedService* s = GameSharedService::getGameInstance();
    s->setMusicOn(false);
    EXPECT_FALSE(s->musicOn());
    s->setMusicOn(true);
    EXPECT_TRUE(s->musicOn());
}

TEST(GameSharedServiceTest, ReaderNeverSeesAHalfWrittenAnswer) {
    // Host threads answer while the frame loop reads; a snapshot is always one answer.
    GameSharedService* s = GameSharedService::getGameInstance();
    // A known answer goes in before the threads start. Otherwise the first snapshots could hold
    // texts left by another test and be counted as torn.
    s->recordRewardGranted(textsOf("x"));
    std::atomic<bool> stop{false};
    std::vector<std::thread> hosts;
    for (const char* stem : {"x", "longer-text-for-y"}) {
        // stem is captured by value because the loop variable changes. The rest is captured by
        // reference, so the threads must be joined before the test returns.
        hosts.emplace_back([&, stem] {
            while (!stop) {
                s->recordRewardGranted(textsOf(stem));
                s->recordRewardRefused();
            }
        });
    }
    int torn = 0;
    for (int i = 0; i < 20000; ++i) {
        const auto state = s->rewardState();
        // Refusals are recorded between the grants, so this check also needs a refusal to leave
        // the last granted texts in place.
        if (state.texts != textsOf("x") && state.texts != textsOf("longer-text-for-y")) ++torn;
    }
    stop = true;
    for (auto& t : hosts) t.join();
    EXPECT_EQ(torn, 0);
}

}  // namespace
