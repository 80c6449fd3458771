#pragma once

/// Ads and analytics through the host. Frame-loop thread.
class PXAD {
public:
    PXAD() = delete;

    static void loadAD();
    static void showAD(bool flag);
    static void showInmobi(bool flag);
    /// One interstitial opportunity: the host is asked on the first, fourth, seventh ...
    /// opportunity counted over the life of the install (store key kLoadAdTimesKey).
    static void showInterstritial();
    static void logFlurryEvent(const char* event);

    static constexpr const char* kLoadAdTimesKey = "FITNESS_GAME_LOAD_AD_TIMES";
};
