// The host's callbacks into the game: native methods of the host class PubShareService.
// They arrive on whatever thread the host chooses.

#include <jni.h>

#include "engine/core/Log.hpp"
#include "engine/core/MainThreadQueue.hpp"
#include "shell/bridge/GameSharedService.hpp"
#include "shell/bridge/jni/HostPackage.hpp"
#include "shell/bridge/jni/JniText.hpp"
#include "shell/bridge/PXSharers.hpp"

extern "C" {

JNIEXPORT void JNICALL FT_HOST_JNI(PubShareService,
                                   didReceiveRewardResponse)(JNIEnv* env, jclass /*cls*/,
                                                             jint /*ignored*/, jstring text1,
                                                             jstring text2, jstring text3,
                                                             jstring text4, jstring text5) {
    engine::log(">>>>>>Response1");
    GameSharedService::RewardTexts texts{
        JniText::fromJavaString(env, text1), JniText::fromJavaString(env, text2),
        JniText::fromJavaString(env, text3), JniText::fromJavaString(env, text4),
        JniText::fromJavaString(env, text5)};
    GameSharedService::getGameInstance()->recordRewardGranted(std::move(texts));
}

JNIEXPORT void JNICALL FT_HOST_JNI(PubShareService,
                                   didFailToReceiveRewardResponse)(JNIEnv* /*env*/,
                                                                   jclass /*cls*/) {
    engine::log(">>>>>>Response3");
    GameSharedService::getGameInstance()->recordRewardRefused();
}

JNIEXPORT void JNICALL FT_HOST_JNI(PubShareService, pictureDidSave)(JNIEnv* /*env*/, jclass /*cls*/,
                                                                    jint flag) {
    // The store belongs to the frame-loop thread; the write waits for the next frame.
    const int value = flag;
    engine::MainThreadQueue::shared().post([value] { PXSharers::pictureDidSave(value); });
}

JNIEXPORT void JNICALL FT_HOST_JNI(PubShareService, changeTotalMoney)(JNIEnv* /*env*/,
                                                                      jclass /*cls*/,
                                                                      jint /*ignored*/) {}

}  // extern "C"
