// Natives of the JVM test's TestHooks class: a window into the game library's state and a
// way to reach bridge paths that no scene drives yet. Built into a separate library so
// the game library carries no test code.

#include <jni.h>

#include <functional>
#include <map>
#include <string>

#include "engine/core/Director.hpp"
#include "engine/core/FrameCounter.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "games/yoga/FT_YogaScene.hpp"
#include "shell/bridge/GameSharedService.hpp"
#include "shell/bridge/HostBridge.hpp"
#include "shell/bridge/HostEntries.hpp"
#include "shell/bridge/PXAD.hpp"
#include "shell/bridge/jni/JniText.hpp"

// The JVM finds a native by its exported name, so HOOK(frame) must expand to
// Java_org_fitnesstrail_hosttest_TestHooks_frame. Renaming the Java package, the class or a method
// without the matching change here breaks the link when the method is called.
#define HOOK(method) Java_org_fitnesstrail_hosttest_TestHooks_##method

namespace {

// Calls the bridge entry with the given name and returns its result, or -1 for a name not in the
// table. The table is built on the first call and kept. Entries taking a flag get true only for
// the exact text "true"; "1", "True" or an empty text count as false. Entries without a parameter
// ignore arg.
int callEntry(const std::string& name, const std::string& arg) {
    static const std::map<std::string, std::function<int(const std::string&)>> entries = {
        {"loadAD", [](const std::string&) { return loadADJNI(); }},
        {"showAD", [](const std::string& a) { return showADJNI(a == "true"); }},
        {"showInmobi", [](const std::string& a) { return showInmobiJNI(a == "true"); }},
        {"showADInterstritial", [](const std::string&) { return showADInterstritialJNI(); }},
        {"logFlurryEvent", [](const std::string& a) { return logFlurryEventJNI(a.c_str()); }},
        {"openQorviUrl", [](const std::string&) { return openQorviUrlJNI(); }},
        {"showExitConfirmDlg", [](const std::string&) { return showExitConfirmDlgJNI(); }},
    };
    auto it = entries.find(name);
    return it == entries.end() ? -1 : it->second(arg);
}

// Searches depth first, testing a node before its children, and returns the first match in child
// order. The dynamic_cast also accepts classes derived from T. A null root gives null, so callers
// can pass a running scene that may not exist.
template <class T>
T* findNode(engine::Node* root) {
    if (!root) return nullptr;
    if (auto* found = dynamic_cast<T*>(root)) return found;
    for (engine::Node* child : root->getChildren()) {
        if (T* found = findNode<T>(child)) return found;
    }
    return nullptr;
}

// Looked up afresh on each call, since a kept pointer could outlive a scene that has been
// replaced.
FT_YogaScene* runningYoga() {
    return findNode<FT_YogaScene>(engine::Director::getInstance()->getRunningScene());
}

jobjectArray toJavaArray(JNIEnv* env, const std::vector<std::string>& items) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(items.size()), stringClass, nullptr);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The array keeps its own reference to the string, so the local one can go at once.
        // Without that, a long list would hold one local reference per item until the native
        // returns.
        jstring s = JniText::newJavaString(env, items[i]);
        env->SetObjectArrayElement(out, static_cast<jsize>(i), s);
        env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(stringClass);
    return out;
}

}  // namespace

extern "C" {

JNIEXPORT jlong JNICALL HOOK(frame)(JNIEnv*, jclass) {
    return static_cast<jlong>(engine::currentFrame());
}

JNIEXPORT jint JNICALL HOOK(hostEntry)(JNIEnv* env, jclass, jstring name, jstring arg) {
    return callEntry(JniText::fromJavaString(env, name), JniText::fromJavaString(env, arg));
}

// Many calls inside one native frame: leaked local references would pile up here.
JNIEXPORT jint JNICALL HOOK(repeatHostEntry)(JNIEnv* env, jclass, jstring name, jstring arg,
                                             jint times) {
    // Both texts are converted once, before the loop, so references that build up come from the
    // bridge calls and not from this hook. The results are summed: an unknown name adds -1 a call,
    // so three calls return -3.
    const std::string n = JniText::fromJavaString(env, name);
    const std::string a = JniText::fromJavaString(env, arg);
    int delivered = 0;
    for (jint i = 0; i < times; ++i) delivered += callEntry(n, a);
    return delivered;
}

JNIEXPORT jobjectArray JNICALL HOOK(hostCallLog)(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    // One line per record, in log order, with five fields parted by tabs: name, signature,
    // argument, outcome, frame. The Java side splits by position, so the order here is part of the
    // contract.
    for (const HostCallRecord& r : HostBridge::callLog()) {
        lines.push_back(r.name + "\t" + r.signature + "\t" + r.argument + "\t" +
                        hostCallOutcomeName(r.outcome) + "\t" + std::to_string(r.frame));
    }
    return toJavaArray(env, lines);
}

JNIEXPORT void JNICALL HOOK(interstitialOpportunity)(JNIEnv*, jclass) { PXAD::showInterstritial(); }

JNIEXPORT jint JNICALL HOOK(storeValue)(JNIEnv* env, jclass, jstring key, jint fallback) {
    return engine::KeyValueStore::shared().getIntegerForKey(JniText::fromJavaString(env, key),
                                                            fallback);
}

JNIEXPORT jboolean JNICALL HOOK(rewardAnswered)(JNIEnv*, jclass) {
    return GameSharedService::getGameInstance()->rewardAnswered() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL HOOK(rewardGranted)(JNIEnv*, jclass) {
    return GameSharedService::getGameInstance()->rewardGranted() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jobjectArray JNICALL HOOK(rewardTexts)(JNIEnv* env, jclass) {
    // Held in a local so that begin and end belong to the same container while the vector is built
    // from them.
    const auto texts = GameSharedService::getGameInstance()->rewardTexts();
    return toJavaArray(env, {texts.begin(), texts.end()});
}

JNIEXPORT jboolean JNICALL HOOK(musicOn)(JNIEnv*, jclass) {
    return GameSharedService::getGameInstance()->musicOn() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jfloatArray JNICALL HOOK(canvasSize)(JNIEnv* env, jclass) {
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    const jfloat values[2] = {size.width, size.height};
    jfloatArray out = env->NewFloatArray(2);
    env->SetFloatArrayRegion(out, 0, 2, values);
    return out;
}

JNIEXPORT jlong JNICALL HOOK(runningScene)(JNIEnv*, jclass) {
    // The address serves only as an identity: a changed number means another scene is running, and
    // 0 means none. Going through uintptr_t lets it widen to 64 bits where pointers are shorter.
    return static_cast<jlong>(
        reinterpret_cast<std::uintptr_t>(engine::Director::getInstance()->getRunningScene()));
}

// Replaces the running scene with a station's round, as the reminder's next button does.
JNIEXPORT jboolean JNICALL HOOK(startStation)(JNIEnv*, jclass, jint gameId) {
    const FT_StationDef& row = FT_StationRegistry::station(FT_StationId::fromGameId(gameId));
    // A station without a scene factory returns false and leaves the running scene in place.
    if (!row.scene) return JNI_FALSE;
    engine::Director::getInstance()->replaceScene(row.scene());
    return JNI_TRUE;
}

// Every drift of the running yoga round, the current one included, becomes `drift`.
JNIEXPORT jboolean JNICALL HOOK(fixYogaDrift)(JNIEnv*, jclass, jfloat drift) {
    FT_YogaScene* yoga = runningYoga();
    if (!yoga) return JNI_FALSE;
    // Both calls are needed: setDrift changes the drift in force now, while the source answers
    // only later draws. The lambda copies the value because it outlives this call.
    yoga->setDrift(drift);
    yoga->setDriftSource([drift] { return drift; });
    return JNI_TRUE;
}

// The running yoga round: {round state, lean in degrees, the man's rotation on screen,
// round timer}, or empty when no yoga round runs.
JNIEXPORT jfloatArray JNICALL HOOK(yogaRound)(JNIEnv* env, jclass) {
    FT_YogaScene* yoga = runningYoga();
    // No round gives an array of length 0 rather than null, so the caller can test the length.
    const jsize n = yoga ? 4 : 0;
    jfloatArray out = env->NewFloatArray(n);
    if (yoga) {
        // The phase crosses as its enum number, so reordering the enum changes what Java reads.
        // Lean and rotation part at a fall: with drift 1 and a level device the lean stops at 43,
        // while the man goes on turning to 90.
        const jfloat values[4] = {static_cast<jfloat>(yoga->getPhase()), yoga->getAngle(),
                                  yoga->getMan()->getRotation(),
                                  static_cast<jfloat>(yoga->getRoundTimer())};
        env->SetFloatArrayRegion(out, 0, n, values);
    }
    return out;
}

JNIEXPORT jboolean JNICALL HOOK(isAnimating)(JNIEnv*, jclass) {
    return engine::Director::getInstance()->isAnimating() ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
