// The host bridge's route to a Java host: when a JVM loads the library, outgoing calls go to
// the static methods of the host's PXJni class, looked up afresh at every call. Anything
// missing on the way skips the call. The only part of the bridge that needs JNI; the web
// build has no JVM and leaves it out.

#include <jni.h>

#include <atomic>
#include <string>

#include "engine/core/Log.hpp"
#include "shell/bridge/HostBridge.hpp"
#include "shell/bridge/jni/HostPackage.hpp"
#include "shell/bridge/jni/JniText.hpp"

namespace {

// The version the bridge asks the VM for (JNI 1.4).
constexpr jint kJniVersion = JNI_VERSION_1_4;

std::atomic<JavaVM*> savedVm{nullptr};

// What one successful lookup yields. `classID` is a local reference the caller releases.
struct HostMethod {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// Clears a pending exception and returns its text, or "" when none was pending.
std::string takeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return {};
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "(unknown exception)";
    if (jclass throwableClass = env->FindClass("java/lang/Throwable")) {
        if (jmethodID toString =
                env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;")) {
            auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            if (!env->ExceptionCheck() && description != nullptr) {
                text = JniText::fromJavaString(env, description);
            }
            if (description) env->DeleteLocalRef(description);
        }
        env->DeleteLocalRef(throwableClass);
    }
    // Describing the exception may itself have thrown; nothing more can be done with it.
    env->ExceptionClear();
    env->DeleteLocalRef(thrown);
    return text;
}

// Looks up the static method `name` with JNI `signature` on PXJni for the calling thread.
// On false nothing is held and no Java exception is left pending.
bool findHostMethod(HostMethod& info, const char* name, const char* signature) {
    info = {};
    JavaVM* vm = savedVm.load();
    if (vm == nullptr) return false;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) != JNI_OK || env == nullptr) {
        return false;
    }
    jclass bridge = env->FindClass(host_package::kBridgeClass);
    if (bridge == nullptr) {
        // A host without the bridge class is a supported setup, not an error.
        env->ExceptionClear();
        return false;
    }
    jmethodID method = env->GetStaticMethodID(bridge, name, signature);
    if (method == nullptr) {
        env->ExceptionClear();
        env->DeleteLocalRef(bridge);
        return false;
    }
    info.env = env;
    info.classID = bridge;
    info.methodID = method;
    return true;
}

HostCallOutcome callJava(const char* name, const char* signature, const HostArg& arg) {
    HostMethod info;
    if (!findHostMethod(info, name, signature)) return HostCallOutcome::Skipped;
    JNIEnv* env = info.env;
    if (const bool* flag = std::get_if<bool>(&arg)) {
        env->CallStaticVoidMethod(info.classID, info.methodID,
                                  static_cast<jboolean>(*flag ? JNI_TRUE : JNI_FALSE));
    } else if (const std::string* text = std::get_if<std::string>(&arg)) {
        jstring jtext = JniText::newJavaString(env, *text);
        if (jtext == nullptr) {
            takeException(env);
            env->DeleteLocalRef(info.classID);
            return HostCallOutcome::Skipped;
        }
        env->CallStaticVoidMethod(info.classID, info.methodID, jtext);
        env->DeleteLocalRef(jtext);
    } else {
        env->CallStaticVoidMethod(info.classID, info.methodID);
    }
    HostCallOutcome outcome = HostCallOutcome::Delivered;
    if (env->ExceptionCheck()) {
        // Left pending, the exception would surface in whatever Java frame called into
        // the game; the host's failure is its own, so it ends here.
        const std::string text = takeException(env);
        engine::log("host method %s%s threw %s; cleared", name, signature, text.c_str());
        outcome = HostCallOutcome::Threw;
    }
    env->DeleteLocalRef(info.classID);
    return outcome;
}

}  // namespace

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    savedVm.store(vm);
    HostBridge::setJavaRoute(&callJava);
    return kJniVersion;
}
