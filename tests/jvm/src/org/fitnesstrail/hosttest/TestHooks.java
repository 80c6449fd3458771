package org.fitnesstrail.hosttest;

/** State of the game library and bridge paths no scene drives yet (libft_jvm_hooks). */
final class TestHooks {
    private TestHooks() {}

    static native long frame();

    /** Calls a native entry by its host method's name; 0 skipped, 1 reached, -1 unknown. */
    static native int hostEntry(String method, String argument);

    /** The same entry {@code times} times within one native call; how many reached. */
    static native int repeatHostEntry(String method, String argument, int times);

    /** The host call log, one "name TAB signature TAB argument TAB outcome TAB frame" each. */
    static native String[] hostCallLog();

    static native void interstitialOpportunity();

    static native int storeValue(String key, int fallback);

    static native boolean rewardAnswered();

    static native boolean rewardGranted();

    static native String[] rewardTexts();

    static native boolean musicOn();

    static native float[] canvasSize();

    /** Identity of the running scene (0 when none). */
    static native long runningScene();

    static native boolean isAnimating();

    /** Replaces the running scene with the round of a station (game id 1..8). */
    static native boolean startStation(int gameId);

    /** Sets every drift of the running yoga round, the current one included. */
    static native boolean fixYogaDrift(float drift);

    /** The running yoga round: round state, lean, the man's rotation, round timer. */
    static native float[] yogaRound();
}
