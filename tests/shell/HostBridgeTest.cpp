// The host bridge on a machine without a Java VM: outgoing calls reach the native host
// table by name and signature, are recorded, and are skipped when the table lacks them.

#include <gtest/gtest.h>
#include <jni.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FrameCounter.hpp"
#include "engine/core/MainThreadQueue.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "shell/bridge/HostBridge.hpp"
#include "shell/bridge/HostEntries.hpp"
#include "shell/bridge/PXAD.hpp"
#include "shell/bridge/PXSharers.hpp"
#include "shell/bridge/PXSpread.hpp"

// C linkage leaves the parameter types out of the symbol name, so the linker will not notice if
// this declaration drifts from the definition. Keep the two in step by hand.
extern "C" void Java_org_fitnesstrail_host_PubShareService_pictureDidSave(JNIEnv*, jclass, jint);

namespace {

// Name and JNI signature together form the key under which the native host table finds a handler.
struct HostMethod {
    const char* name;
    const char* signature;
};

// The order matters: the skipped-calls test compares the log with this table index by index and
// expects logFlurryEvent at index 4. In the signatures, (Z)V takes a boolean and returns nothing.
constexpr HostMethod kHostMethods[] = {
    {"loadAD", "()V"},
    {"showAD", "(Z)V"},
    {"showInmobi", "(Z)V"},
    {"showADInterstritial", "()V"},
    {"logFlurryEvent", "(Ljava/lang/String;)V"},
    {"openQorviUrl", "()V"},
    {"showExitConfirmDlg", "()V"},
};

// Starts each test with an empty host table, an empty call log and a fresh store directory.
// Handlers registered by the tests capture the fixture or test locals, so TearDown clears the
// table before those handlers can be reached by another test.
class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests observe calls through the native table, so a Java route would make them
        // meaningless. A fatal failure here keeps the test body from running.
        ASSERT_FALSE(HostBridge::hasJavaRoute());
        HostBridge::clearNativeHosts();
        HostBridge::clearCallLog();
        // The frame counter is global and some tests overwrite it, so its value is saved here and
        // put back in TearDown.
        m_frame = engine::currentFrame();
        m_dir = std::filesystem::temp_directory_path() /
                ("ft_host_bridge_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        engine::KeyValueStore::setSharedDirectory(m_dir);
        // Drains work queued earlier, so that a later runPending() in a test runs just what that
        // test queued.
        engine::MainThreadQueue::shared().runPending();
    }
    void TearDown() override {
        HostBridge::clearNativeHosts();
        HostBridge::clearCallLog();
        engine::setCurrentFrame(m_frame);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    /// Registers every host method; each records "name(argument)" into `received`.
    void registerAll() {
        for (const HostMethod& m : kHostMethods) {
            const std::string name = m.name;
            HostBridge::setNativeHost(m.name, m.signature, [this, name](const HostArg& arg) {
                received.push_back(name + "(" + hostArgText(arg) + ")");
            });
        }
    }

    static int store(const char* key) {
        // A missing key reads as 0, which is where the counting tests begin in a fresh directory.
        return engine::KeyValueStore::shared().getIntegerForKey(key, 0);
    }

    std::vector<std::string> received;

private:
    std::uint64_t m_frame = 0;
    std::filesystem::path m_dir;
};

TEST_F(HostBridgeTest, FacadesCallTheirHostMethodWithTheirArgument) {
    struct Case {
        const char* what;
        // The lambdas in the table capture nothing, which is what lets them convert to plain
        // function pointers.
        void (*call)();
        HostMethod method;
        const char* argument;
    };
    const Case cases[] = {
        {"loadAD", [] { PXAD::loadAD(); }, {"loadAD", "()V"}, ""},
        {"showAD false", [] { PXAD::showAD(false); }, {"showAD", "(Z)V"}, "false"},
        {"showAD true", [] { PXAD::showAD(true); }, {"showAD", "(Z)V"}, "true"},
        {"showInmobi", [] { PXAD::showInmobi(true); }, {"showInmobi", "(Z)V"}, "true"},
        {"event",
         [] { PXAD::logFlurryEvent("FT_MapScene"); },
         {"logFlurryEvent", "(Ljava/lang/String;)V"},
         "FT_MapScene"},
        {"null event",
         [] { PXAD::logFlurryEvent(nullptr); },
         {"logFlurryEvent", "(Ljava/lang/String;)V"},
         ""},
        {"portal", [] { PXSpread::openQorviUrl(); }, {"openQorviUrl", "()V"}, ""},
        {"exit dialog", [] { showExitConfirmDlgJNI(); }, {"showExitConfirmDlg", "()V"}, ""},
        {"interstitial", [] { showADInterstritialJNI(); }, {"showADInterstritial", "()V"}, ""},
    };
    registerAll();
    std::uint64_t frame = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        received.clear();
        HostBridge::clearCallLog();
        // Each case gets its own frame number, 101 for the first, so a log entry carrying a stale
        // frame would be caught.
        engine::setCurrentFrame(++frame);
        c.call();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0], std::string(c.method.name) + "(" + c.argument + ")");
        const auto log = HostBridge::callLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].name, c.method.name);
        EXPECT_EQ(log[0].signature, c.method.signature);
        // The null event case expects an empty argument both here and at the handler, so a null
        // name is still delivered as a call.
        EXPECT_EQ(log[0].argument, c.argument);
        EXPECT_EQ(log[0].frame, frame);
        EXPECT_EQ(log[0].outcome, HostCallOutcome::Delivered);
    }
}

TEST_F(HostBridgeTest, MissingOrMismatchedEntriesAreSkippedButRecorded) {
    // Same names under other signatures must not match: the signature is part of the key.
    for (const HostMethod& m : kHostMethods) {
        HostBridge::setNativeHost(
            m.name, "(I)V", [this](const HostArg&) { received.push_back("wrong signature"); });
    }
    // Here the signature is right and only the case of the name differs, so names must be matched
    // case-sensitively.
    HostBridge::setNativeHost("showad", "(Z)V",
                              [this](const HostArg&) { received.push_back("wrong case"); });

    // These calls follow the order of kHostMethods, which the log check below relies on. A return
    // of 0 means skipped and 1 means delivered.
    EXPECT_EQ(loadADJNI(), 0);
    EXPECT_EQ(showADJNI(false), 0);
    EXPECT_EQ(showInmobiJNI(true), 0);
    EXPECT_EQ(showADInterstritialJNI(), 0);
    EXPECT_EQ(logFlurryEventJNI("StartScene"), 0);
    EXPECT_EQ(openQorviUrlJNI(), 0);
    EXPECT_EQ(showExitConfirmDlgJNI(), 0);
    EXPECT_TRUE(received.empty());

    const auto log = HostBridge::callLog();
    ASSERT_EQ(log.size(), std::size(kHostMethods));
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].name, kHostMethods[i].name);
        EXPECT_EQ(log[i].outcome, HostCallOutcome::Skipped);
    }
    EXPECT_EQ(log[4].argument, "StartScene");

    // Removing an entry with a null function skips it again.
    registerAll();
    EXPECT_EQ(loadADJNI(), 1);
    HostBridge::setNativeHost("loadAD", "()V", nullptr);
    EXPECT_EQ(loadADJNI(), 0);
    // One entry for two calls: the first was delivered and the second came after the removal. The
    // "(I)V" handlers are still registered at this point and still did not run.
    EXPECT_EQ(received, std::vector<std::string>{"loadAD()"});
}

TEST_F(HostBridgeTest, HandlerMayCallTheBridgeAgain) {
    // The runner's exit dialog may log an event or replace entries from inside a handler.
    HostBridge::setNativeHost("showExitConfirmDlg", "()V", [this](const HostArg&) {
        received.push_back("dialog");
        // The handler removes its own entry while it is running, so the bridge must keep the
        // function alive without the table. It must also not hold a non-recursive lock that these
        // nested calls need, or the test would hang.
        HostBridge::setNativeHost("showExitConfirmDlg", "()V", nullptr);
        PXAD::logFlurryEvent("nested");
    });
    HostBridge::setNativeHost("logFlurryEvent", "(Ljava/lang/String;)V",
                              [this](const HostArg& arg) { received.push_back(hostArgText(arg)); });
    EXPECT_EQ(showExitConfirmDlgJNI(), 1);
    EXPECT_EQ(showExitConfirmDlgJNI(), 0);
    EXPECT_EQ(received, (std::vector<std::string>{"dialog", "nested"}));
    const auto log = HostBridge::callLog();
    // Three entries: the nested event, the dialog call that contained it, and the second dialog
    // call, which found its entry gone.
    ASSERT_EQ(log.size(), 3u);
    // The nested call finishes first, so it is recorded first.
    EXPECT_EQ(log[0].name, "logFlurryEvent");
    EXPECT_EQ(log[1].name, "showExitConfirmDlg");
    EXPECT_EQ(log[2].outcome, HostCallOutcome::Skipped);
}

TEST_F(HostBridgeTest, InterstitialOnEveryThirdOpportunityFromTheStoredCount) {
    registerAll();
    struct Case {
        int storedBefore;
        std::vector<bool> requested;  // for the next opportunities in turn
    };
    // An opportunity requests the advert when the count stored before it is divisible by 3. From 5
    // the counts are 5, 6, 7, 8, 9, so the second and fifth calls request it; from 299 the second
    // call does, at 300.
    const Case cases[] = {
        {0, {true, false, false, true, false, false, true}},  // fresh install
        {5, {false, true, false, false, true}},
        {299, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedBefore);
        engine::KeyValueStore::shared().setIntegerForKey(PXAD::kLoadAdTimesKey, c.storedBefore);
        engine::KeyValueStore::shared().flush();
        for (std::size_t i = 0; i < c.requested.size(); ++i) {
            SCOPED_TRACE(i);
            received.clear();
            PXAD::showInterstritial();
            EXPECT_EQ(!received.empty(), c.requested[i]);
            // The count goes up by one on each opportunity, whether or not the advert was
            // requested.
            EXPECT_EQ(store(PXAD::kLoadAdTimesKey), c.storedBefore + static_cast<int>(i) + 1);
        }
    }
}

TEST_F(HostBridgeTest, InterstitialCountStopsAtTheLimitInsteadOfWrapping) {
    engine::KeyValueStore::shared().setIntegerForKey(PXAD::kLoadAdTimesKey, INT_MAX - 1);
    engine::KeyValueStore::shared().flush();
    // The first call reaches INT_MAX and the other two must leave it there. Adding one more to a
    // signed int at its maximum would be undefined behaviour.
    for (int i = 0; i < 3; ++i) PXAD::showInterstritial();
    EXPECT_EQ(store(PXAD::kLoadAdTimesKey), INT_MAX);
}

TEST_F(HostBridgeTest, InterstitialCountAdvancesEvenWithoutAHost) {
    // No handler is registered, so the requests due on the first and fourth calls are skipped, yet
    // the count still goes from 0 to 4.
    for (int i = 0; i < 4; ++i) PXAD::showInterstritial();
    EXPECT_EQ(store(PXAD::kLoadAdTimesKey), 4);
    // Persisted by the flush: a fresh open of the same file sees it.
    engine::KeyValueStore reopened(engine::KeyValueStore::shared().file());
    // A second store object reads the file itself, so the value cannot come from the shared
    // store's memory.
    EXPECT_EQ(reopened.getIntegerForKey(PXAD::kLoadAdTimesKey, 0), 4);
}

TEST_F(HostBridgeTest, PictureSavedWaitsForTheFrameLoopAndCountsOnlyNonZeroFlags) {
    engine::KeyValueStore::shared().setIntegerForKey(PXSharers::kPictureKey, 3);
    engine::KeyValueStore::shared().flush();

    // There is no Java VM here, so the environment and class are null and the entry has to work
    // without using them.
    Java_org_fitnesstrail_host_PubShareService_pictureDidSave(nullptr, nullptr, 0);
    // Running the queue after the zero flag makes a wrongly queued count show up in the next
    // check.
    engine::MainThreadQueue::shared().runPending();
    EXPECT_EQ(store(PXSharers::kPictureKey), 3);

    // Delivered on a host thread: nothing touches the store until the frame loop runs.
    std::thread host([] {
        Java_org_fitnesstrail_host_PubShareService_pictureDidSave(nullptr, nullptr, 1);
        Java_org_fitnesstrail_host_PubShareService_pictureDidSave(nullptr, nullptr, -7);
    });
    // Both calls have finished after the join, so a count still at 3 shows that they were queued
    // and not merely late.
    host.join();
    EXPECT_EQ(store(PXSharers::kPictureKey), 3);
    engine::MainThreadQueue::shared().runPending();
    // Flags 1 and -7 add one each, so 3 becomes 5: the flag is tested for being non-zero and its
    // value is not added.
    EXPECT_EQ(store(PXSharers::kPictureKey), 5);
    engine::KeyValueStore reopened(engine::KeyValueStore::shared().file());
    EXPECT_EQ(reopened.getIntegerForKey(PXSharers::kPictureKey, 0), 5);
}

TEST_F(HostBridgeTest, CallLogKeepsTheMostRecentEntries) {
    // Three calls more than the log holds, each stamped with its index as the frame. Frames 0, 1
    // and 2 drop out, leaving 3 at the front and the limit plus 2 at the back.
    for (std::size_t i = 0; i < HostBridge::kMaxLogEntries + 3; ++i) {
        engine::setCurrentFrame(i);
        loadADJNI();
    }
    const auto log = HostBridge::callLog();
    ASSERT_EQ(log.size(), HostBridge::kMaxLogEntries);
    EXPECT_EQ(log.front().frame, 3u);
    EXPECT_EQ(log.back().frame, HostBridge::kMaxLogEntries + 2);
}

TEST_F(HostBridgeTest, CallsFromManyThreadsAreAllRecorded) {
    std::atomic<int> delivered{0};
    // The handler runs on whichever thread makes the call, several at once, so the counter has to
    // be atomic.
    HostBridge::setNativeHost("loadAD", "()V", [&](const HostArg&) { ++delivered; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i) loadADJNI();
        });
    }
    // The table changes under the callers' feet; every call is either delivered or skipped.
    for (int i = 0; i < 200; ++i) {
        // Only the showAD entry is added and removed while the threads run. The loadAD entry stays
        // put, which is why the total below can be exact.
        HostBridge::setNativeHost("showAD", "(Z)V", [](const HostArg&) {});
        HostBridge::setNativeHost("showAD", "(Z)V", nullptr);
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(delivered.load(), 2000);
    // Four threads with 500 calls each make 2000 entries. This needs HostBridge::kMaxLogEntries to
    // be at least 2000, since older entries are dropped beyond it.
    EXPECT_EQ(HostBridge::callLog().size(), 2000u);
}

}  // namespace
