/*
 * Sends the game's outgoing calls to a host and keeps a bounded log of them. call uses the Java
 * route if one is set and the native table otherwise, then records the outcome, skipped calls
 * included. The shared state is one BridgeState: the route is atomic, the table and the log have a
 * mutex each, and neither is held while a host method runs.
 */
#include "shell/bridge/HostBridge.hpp"

#include <atomic>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "engine/core/FrameCounter.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PoolAllocator.hpp"

namespace {

using MethodKey = std::pair<std::string, std::string>;
using MethodName = std::pair<std::string_view, std::string_view>;

// Looks a method up by the literals a call passes, without building strings from them.
struct MethodKeyLess {
    using is_transparent = void;
    // Both sides are templated so that stored string pairs compare with pairs of views;
    // is_transparent is what lets find accept a MethodName.
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return MethodName(a.first, a.second) < MethodName(b.first, b.second);
    }
};

// A call as the log keeps it: pooled texts, so the calls a round makes (an ad shown at its
// end) do not reach the heap.
struct LoggedCall {
    engine::PoolString name;
    engine::PoolString signature;
    engine::PoolString argument;
    std::uint64_t frame = 0;
    std::uint64_t driverFrame = 0;
    HostCallOutcome outcome = HostCallOutcome::Skipped;

    // Copies the pooled texts into ordinary strings, so the result outlives the log entry.
    [[nodiscard]] HostCallRecord record() const {
        return {std::string(name),     std::string(signature),
                std::string(argument), frame,
                driverFrame,           outcome};
    }
};

struct BridgeState {
    std::atomic<HostBridge::JavaRoute> javaRoute{nullptr};

    std::mutex tableMutex;
    // Shared, so a call takes the handler out of the lock without copying what it holds.
    std::map<MethodKey, std::shared_ptr<const HostBridge::NativeHostMethod>, MethodKeyLess> table;

    std::mutex logMutex;
    std::deque<LoggedCall, engine::PoolAllocator<LoggedCall>> log;
};

BridgeState& state() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static BridgeState s;
    return s;
}

}  // namespace

std::string hostArgText(const HostArg& arg) {
    if (const bool* flag = std::get_if<bool>(&arg)) return *flag ? "true" : "false";
    if (const std::string* text = std::get_if<std::string>(&arg)) return *text;
    return {};
}

const char* hostCallOutcomeName(HostCallOutcome outcome) {
    switch (outcome) {
        case HostCallOutcome::Delivered:
            return "delivered";
        case HostCallOutcome::Skipped:
            return "skipped";
        case HostCallOutcome::Threw:
            return "threw";
    }
    // Reached only by a value outside the enum.
    return "skipped";
}

void HostBridge::setJavaRoute(JavaRoute route) { state().javaRoute.store(route); }

bool HostBridge::hasJavaRoute() { return state().javaRoute.load() != nullptr; }

HostCallOutcome HostBridge::callNative(const char* name, const char* signature,
                                       const HostArg& arg) {
    // Keeps the handler alive through the call even if its entry is replaced or erased meanwhile.
    // Running it after the lock is released also lets it call setNativeHost without deadlock.
    std::shared_ptr<const NativeHostMethod> fn;
    {
        BridgeState& s = state();
        std::lock_guard lock(s.tableMutex);
        auto it = s.table.find(MethodName(name, signature));
        if (it == s.table.end()) return HostCallOutcome::Skipped;
        fn = it->second;  // held apart: the handler may itself change the table
    }
    (*fn)(arg);
    return HostCallOutcome::Delivered;
}

int HostBridge::call(const char* name, const char* signature, const HostArg& arg) {
    // Loaded once, so the null test and the call see the same route.
    const JavaRoute java = state().javaRoute.load();
    const HostCallOutcome outcome =
        java != nullptr ? java(name, signature, arg) : callNative(name, signature, arg);
    // Recorded after the call returns, as the outcome is known only then; calls made by the
    // handler itself therefore stand earlier in the log.
    record(name, signature, arg, outcome);
    // A host method that threw still counts as reached and gives 1.
    return outcome == HostCallOutcome::Skipped ? 0 : 1;
}

void HostBridge::record(const char* name, const char* signature, const HostArg& arg,
                        HostCallOutcome outcome) {
    // Built before the lock is taken, so the texts are copied outside it.
    LoggedCall entry{engine::PoolString(name),
                     engine::PoolString(signature),
                     engine::PoolString(hostArgText(arg)),
                     engine::currentFrame(),
                     engine::driverFrame(),
                     outcome};
    BridgeState& s = state();
    std::lock_guard lock(s.logMutex);
    // Dropping the oldest entry first holds the log at its limit: call 10001 pushes out call 1.
    if (s.log.size() >= kMaxLogEntries) s.log.pop_front();
    s.log.push_back(std::move(entry));
}

void HostBridge::setNativeHost(const std::string& name, const std::string& signature,
                               NativeHostMethod fn) {
    BridgeState& s = state();
    std::lock_guard lock(s.tableMutex);
    // An empty function is never stored, because callNative would throw std::bad_function_call on
    // invoking it.
    if (fn) {
        s.table.insert_or_assign(MethodKey(name, signature),
                                 std::make_shared<const NativeHostMethod>(std::move(fn)));
    } else {
        s.table.erase(MethodKey(name, signature));
    }
}

void HostBridge::clearNativeHosts() {
    BridgeState& s = state();
    std::lock_guard lock(s.tableMutex);
    s.table.clear();
}

std::vector<HostCallRecord> HostBridge::callLog() {
    BridgeState& s = state();
    std::lock_guard lock(s.logMutex);
    std::vector<HostCallRecord> out;
    out.reserve(s.log.size());
    for (const LoggedCall& c : s.log) out.push_back(c.record());
    return out;
}

std::vector<HostCallRecord> HostBridge::callLogSince(std::uint64_t driverFrame) {
    BridgeState& s = state();
    std::lock_guard lock(s.logMutex);
    // Entries are in the order made and driver frames never go back: the recent ones are
    // a tail, found without copying the rest.
    auto from = s.log.end();
    while (from != s.log.begin() && std::prev(from)->driverFrame >= driverFrame) --from;
    // With entries from driver frames 3, 5, 5, 8 and a driverFrame of 5, the walk back stops after
    // the 3 and the last three are copied. A frame later than the last entry's gives an empty
    // list.
    std::vector<HostCallRecord> out;
    for (; from != s.log.end(); ++from) out.push_back(from->record());
    return out;
}

void HostBridge::clearCallLog() {
    BridgeState& s = state();
    std::lock_guard lock(s.logMutex);
    s.log.clear();
}
