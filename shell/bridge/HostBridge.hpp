#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

/// The one argument a host method takes: none, a flag, or a text (UTF-8).
using HostArg = std::variant<std::monostate, bool, std::string>;

/// Text form of an argument for logs: "", "true"/"false", or the text itself.
[[nodiscard]] std::string hostArgText(const HostArg& arg);

enum class HostCallOutcome : std::uint8_t {
    Delivered,  // the host method ran
    Skipped,    // no environment, class or method: nothing happened
    Threw,      // the host method ran and raised an exception, which was cleared
};

[[nodiscard]] const char* hostCallOutcomeName(HostCallOutcome outcome);

/// One outgoing call as the game made it, for the state dump and tests.
struct HostCallRecord {
    std::string name;
    std::string signature;
    std::string argument;  // hostArgText of the argument
    std::uint64_t frame = 0;
    std::uint64_t driverFrame = 0;  // engine::driverFrame(): counts on in the background
    HostCallOutcome outcome = HostCallOutcome::Skipped;
};

/// Outgoing calls to the host's named services. When a Java VM loads the library, the
/// bridge's JNI side (shell/bridge/jni) sets a Java route and the calls go to the host's
/// PXJni class; without one (the desktop runner, the web page) the same (name, signature)
/// pairs go to a table of native functions that the runner fills. Anything missing on the
/// way skips the call. Calls are made on the frame-loop thread; the table and the log may
/// be touched from any thread.
class HostBridge {
public:
    using NativeHostMethod = std::function<void(const HostArg&)>;
    /// Makes one call in a Java host and says how it went.
    using JavaRoute = HostCallOutcome (*)(const char* name, const char* signature,
                                          const HostArg& arg);

    HostBridge() = delete;

    /// Set by JNI_OnLoad. Null (the default) selects the native table.
    static void setJavaRoute(JavaRoute route);
    [[nodiscard]] static bool hasJavaRoute();

    /// Makes one outgoing call and records it. Returns 0 when it was skipped, 1 otherwise.
    static int call(const char* name, const char* signature, const HostArg& arg = {});

    /// Native host table (used only while no Java VM is saved). Setting an entry that
    /// exists replaces it; a null function removes it.
    static void setNativeHost(const std::string& name, const std::string& signature,
                              NativeHostMethod fn);
    static void clearNativeHosts();

    /// Every outgoing call so far, oldest first (the most recent kMaxLogEntries).
    [[nodiscard]] static std::vector<HostCallRecord> callLog();
    /// The entries made from `driverFrame` on (engine::driverFrame()), oldest first.
    [[nodiscard]] static std::vector<HostCallRecord> callLogSince(std::uint64_t driverFrame);
    static void clearCallLog();
    static constexpr std::size_t kMaxLogEntries = 10000;

private:
    static HostCallOutcome callNative(const char* name, const char* signature, const HostArg& arg);
    static void record(const char* name, const char* signature, const HostArg& arg,
                       HostCallOutcome outcome);
};
