/*
 * Pairs each host method's name with its JNI signature and passes back the 0 or 1 of
 * HostBridge::call; the argument must fit the signature, (Z)V taking a flag.
 */
#include "shell/bridge/HostEntries.hpp"

#include <string>

#include "shell/bridge/HostBridge.hpp"

int loadADJNI() { return HostBridge::call("loadAD", "()V"); }

int showADJNI(bool flag) { return HostBridge::call("showAD", "(Z)V", flag); }

int showInmobiJNI(bool flag) { return HostBridge::call("showInmobi", "(Z)V", flag); }

int showADInterstritialJNI() { return HostBridge::call("showADInterstritial", "()V"); }

int logFlurryEventJNI(const char* event) {
    // Null becomes empty text, since building a std::string from null is undefined.
    return HostBridge::call("logFlurryEvent", "(Ljava/lang/String;)V",
                            std::string(event != nullptr ? event : ""));
}

int openQorviUrlJNI() { return HostBridge::call("openQorviUrl", "()V"); }

int showExitConfirmDlgJNI() { return HostBridge::call("showExitConfirmDlg", "()V"); }
