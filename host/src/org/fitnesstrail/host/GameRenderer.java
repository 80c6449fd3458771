package org.fitnesstrail.host;

/**
 * The game's entry points for the host's drawing thread. That thread becomes the game's
 * frame-loop thread: every method here must be called from it.
 */
public final class GameRenderer {
    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;
    /** Key codes as Android reports them. */
    public static final int KEY_BACK = 4;
    public static final int KEY_MENU = 82;

    private GameRenderer() {}

    /** Where the game's pictures and sounds are, and where it keeps its store. Call before
     * {@link #nativeInit}; an empty text keeps the library's default. */
    public static native void nativeSetPaths(String resourceRoot, String dataDirectory);

    /** The drawing surface was created (again) with this size in pixels. */
    public static native void nativeInit(int width, int height);

    /** Runs one frame. */
    public static native void nativeRender();

    /** A touch in surface pixels, origin at the top left. */
    public static native void nativeTouch(int phase, int id, float x, float y);

    /** A hardware key: {@link #KEY_BACK} or {@link #KEY_MENU}; others are ignored. */
    public static native void nativeKey(int keyCode);

    /** One accelerometer sample in g, with its time in seconds. */
    public static native void nativeAccelerometer(float x, float y, float z, double timestamp);

    public static native void nativeOnPause();

    public static native void nativeOnResume();
}
