/*
 * Turns key input on during init and passes each back press on to the host.
 */
#include "toolkit/FT_BaseLayer.hpp"

#include "shell/bridge/HostEntries.hpp"

bool FT_BaseLayer::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

void FT_BaseLayer::keyBackClicked() { showExitConfirmDlgJNI(); }

void FT_BaseLayer::keyMenuClicked() {}
