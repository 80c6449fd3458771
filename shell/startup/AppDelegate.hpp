#pragma once

/// The game's application object: the engine drives it through launch, background and
/// foreground. Exactly one exists, made by the start-up entry; it keeps no state.
/// Frame-loop thread.
class AppDelegate {
public:
    AppDelegate() = default;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;
    virtual ~AppDelegate() = default;

    /// Sets up the canvas, frame rate and sound, and runs the title scene. Always true.
    virtual bool applicationDidFinishLaunching();
    /// Stops the frame loop and pauses the background music.
    virtual void applicationDidEnterBackground();
    /// Starts the frame loop and resumes the background music.
    virtual void applicationWillEnterForeground();
    virtual bool initInstance() { return true; }

    /// Creates the one instance (if none yet) and runs it: initInstance, then the launch.
    /// Returns the launch's answer.
    static bool createAndRun();
    /// The instance, or null before the first start.
    [[nodiscard]] static AppDelegate* sharedApplication();

    /// Canvas height in design units for a surface of the given pixel size: the canvas
    /// is always kDesignWidth wide and keeps the surface's proportions.
    [[nodiscard]] static float designHeightFor(float widthPx, float heightPx);
    static constexpr float kDesignWidth = 320.0f;
};
