// Native methods of the host's renderer class: a Java host drives the whole game through
// them from its drawing thread, which is then the frame-loop thread.

#include <jni.h>

#include "engine/assets/FileUtils.hpp"
#include "engine/core/Director.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "shell/bridge/jni/HostPackage.hpp"
#include "shell/bridge/jni/JniText.hpp"
#include "shell/startup/GameStartup.hpp"

namespace {

// Touch phases and key codes as the Java side passes them (the key codes are Android's).
constexpr jint kPhaseBegan = 0;
constexpr jint kPhaseMoved = 1;
constexpr jint kPhaseEnded = 2;
constexpr jint kPhaseCancelled = 3;
constexpr jint kKeyBack = 4;
constexpr jint kKeyMenu = 82;

}  // namespace

extern "C" {

// Call this before nativeInit: the launch preloads sounds and builds the title scene straight
// away, so paths given later come after those first loads.
JNIEXPORT void JNICALL FT_HOST_JNI(GameRenderer, nativeSetPaths)(JNIEnv* env, jclass /*cls*/,
                                                                 jstring resourceRoot,
                                                                 jstring dataDirectory) {
    const std::string resources = JniText::fromJavaString(env, resourceRoot);
    const std::string data = JniText::fromJavaString(env, dataDirectory);
    // A null Java string arrives here as "", so a null or empty argument leaves that setting
    // untouched and the two paths can be given independently.
    if (!resources.empty()) engine::FileUtils::shared().setResourceRoot(resources);
    if (!data.empty()) engine::KeyValueStore::setSharedDirectory(data);
}

// May be called for each new surface. ft_startGame starts the game on the first call only; once
// the director has a view it ignores the size and reloads textures. A width or height of zero or
// less starts the game on 320x480.
JNIEXPORT void JNICALL FT_HOST_JNI(GameRenderer, nativeInit)(JNIEnv* /*env*/, jclass /*cls*/,
                                                             jint width, jint height) {
    ft_startGame(width, height);
}

JNIEXPORT void JNICALL FT_HOST_JNI(GameRenderer, nativeRender)(JNIEnv* /*env*/, jclass /*cls*/) {
    engine::Director::getInstance()->mainLoop();
}

JNIEXPORT void JNICALL FT_HOST_JNI(GameRenderer, nativeTouch)(JNIEnv* /*env*/, jclass /*cls*/,
                                                              jint phase, jint id, jfloat x,
                                                              jfloat y) {
    // Left without a value on purpose: each known phase assigns it, and the default case returns
    // before it is read. A new phase needs its own case, or its touches are dropped.
    engine::TouchPhase touchPhase;
    switch (phase) {
        case kPhaseBegan:
            touchPhase = engine::TouchPhase::Began;
            break;
        case kPhaseMoved:
            touchPhase = engine::TouchPhase::Moved;
            break;
        case kPhaseEnded:
            touchPhase = engine::TouchPhase::Ended;
            break;
        case kPhaseCancelled:
            touchPhase = engine::TouchPhase::Cancelled;
            break;
        default:
            return;
    }
    engine::Director* director = engine::Director::getInstance();
    // The position is converted from surface pixels on arrival, so the queue holds converted
    // coordinates; id is passed on unchanged with its phase.
    director->queueTouch(touchPhase, id, director->convertFromPixels({x, y}));
}

// Queues back (4) and menu (82); other key codes are ignored.
JNIEXPORT void JNICALL FT_HOST_JNI(GameRenderer, nativeKey)(JNIEnv* /*env*/, jclass /*cls*/,
                                                            jint which) {
    engine::Director* director = engine::Director::getInstance();
    if (which == kKeyBack) {
        director->queueKeyBack();
    } else if (which == kKeyMenu) {
        director->queueKeyMenu();
    }
}

JNIEXPORT void JNICALL FT_HOST_JNI(GameRenderer,
                                   nativeAccelerometer)(JNIEnv* /*env*/, jclass /*cls*/, jfloat x,
                                                        jfloat y, jfloat z, jdouble timestamp) {
    engine::Director::getInstance()->queueAcceleration(x, y, z, timestamp);
}

// Harmless before the first nativeInit, since there is no application object yet. Afterwards it
// stops the animation and pauses the music, which nativeOnResume undoes.
JNIEXPORT void JNICALL FT_HOST_JNI(GameRenderer, nativeOnPause)(JNIEnv* /*env*/, jclass /*cls*/) {
    ft_enterBackground();
}

JNIEXPORT void JNICALL FT_HOST_JNI(GameRenderer, nativeOnResume)(JNIEnv* /*env*/, jclass /*cls*/) {
    ft_enterForeground();
}

}  // extern "C"
