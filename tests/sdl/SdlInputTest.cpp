/*
 * Feeds hand-built SDL events into SdlInput, and into SdlPlatform above it, and compares what
 * comes out with a list of expected calls. Input results arrive at an InputSink that stores them
 * in order; lifecycle and surface changes arrive through the callbacks given to the platform. Tilt
 * differs from touches and keys: events just change the state held, and a sample goes out when
 * deliverTilt is called, so those tests step it frame by frame. Several platform tests touch
 * process-wide state (the SDL event queue, the video driver hint, the shared file and texture
 * caches), which they clear first or put back so that tests do not affect one another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.hpp"
#include "engine/assets/Texture.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/platform/sdl/SdlInput.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"

using namespace engine;

namespace {

// One call received by the sink. The fields that do not belong to the call stay at their defaults:
// a touch fills p, a tilt sample fills t and timestamp, and a key fills neither.
struct Recorded {
    std::string what;  // "began 0", "moved 1", "back", "menu", "accel"
    Vec2 p;
    Tilt t;
    double timestamp = 0;
};

// Appends calls in the order they arrive and filters nothing, so a duplicate or an unwanted event
// shows up as an extra entry in the list.
class RecordingSink final : public InputSink {
public:
    void touch(TouchPhase phase, int id, Vec2 p) override {
        // Indexed by the numeric value of the phase, so the order here must follow the order of
        // the enumerators in TouchPhase.
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        events.push_back(
            {std::string(names[static_cast<int>(phase)]) + " " + std::to_string(id), p, {}, 0});
    }
    void keyBack() override { events.push_back({"back", {}, {}, 0}); }
    void keyMenu() override { events.push_back({"menu", {}, {}, 0}); }
    void acceleration(float x, float y, float z, double ts) override {
        events.push_back({"accel", {}, {x, y, z}, ts});
    }
    // Drops positions and times, so that a whole sequence of calls, with its order and length, can
    // be checked in one comparison.
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& e : events) n.push_back(e.what);
        return n;
    }
    std::vector<Recorded> events;
};

// The event is zeroed first, so fields not set here read as 0. The last argument is the mouse id:
// 0 serves as an ordinary mouse, while SDL_TOUCH_MOUSEID marks events SDL makes out of touches.
SDL_Event mouseButton(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Only the keycode is filled in, the scancode stays 0, so these tests reach code that goes by
// keycode. The repeat flag is what tells a held key's auto-repeat from a new press.
SDL_Event key(bool down, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, as SDL reports them, unlike the mouse
// helpers, which take pixels. This is why handle is given the window size.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Stick values are the raw signed 16-bit ones. SDL's vertical axis grows downwards, so pushing the
// stick up gives a negative value.
SDL_Event axis(Uint8 which, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = which;
    e.caxis.value = value;
    return e;
}

SDL_Event windowEvent(Uint8 ev) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = ev;
    return e;
}

// Window pixels to canvas as on a 480x800 window: scale 1.5, y flipped.
Vec2 mapping(float px, float py) { return {px / 1.5f, (800.0f - py) / 1.5f}; }

}  // namespace

// The mouse has touch id 0 and produces touches just between a press and its release. Repeated
// presses, repeated releases and motions without movement must add nothing to the list.
TEST(SdlInput, MouseIsOneTouchWithDownDragUp) {
    RecordingSink sink;
    SdlInput in(sink, mapping);
    in.handle(mouseMotion(10, 10), 480, 800);  // hovering is not a touch
    in.handle(mouseButton(true, SDL_BUTTON_LEFT, 150, 650), 480, 800);
    in.handle(mouseMotion(150, 650), 480, 800);  // no movement, no event
    in.handle(mouseMotion(300, 500), 480, 800);
    in.handle(mouseButton(true, SDL_BUTTON_LEFT, 300, 500), 480, 800);  // already down
    in.handle(mouseButton(false, SDL_BUTTON_LEFT, 300, 500), 480, 800);
    in.handle(mouseButton(false, SDL_BUTTON_LEFT, 300, 500), 480, 800);  // already up
    // mouse copies SDL makes of finger events are ignored (the fingers come on their own)
    in.handle(mouseButton(true, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID), 480, 800);
    in.handle(mouseMotion(2, 2, SDL_TOUCH_MOUSEID), 480, 800);
    ASSERT_EQ(sink.names(), (std::vector<std::string>{"began 0", "moved 0", "ended 0"}));
    // The press at pixel (150, 650) maps to (150 / 1.5, (800 - 650) / 1.5) = (100, 100), and the
    // drag to (300, 500) maps to (200, 200).
    EXPECT_NEAR(sink.events[0].p.x, 100.0f, 1e-4f);
    EXPECT_NEAR(sink.events[0].p.y, 100.0f, 1e-4f);
    EXPECT_NEAR(sink.events[1].p.x, 200.0f, 1e-4f);
    EXPECT_NEAR(sink.events[1].p.y, 200.0f, 1e-4f);

    // A fourth event begins a new touch and the first cancel adds the fifth. The second cancel
    // finds no touch held and must add nothing, hence the count of 5.
    in.handle(mouseButton(true, SDL_BUTTON_LEFT, 150, 650), 480, 800);
    in.cancelTouches();
    in.cancelTouches();
    EXPECT_EQ(sink.names().back(), "cancelled 0");
    EXPECT_EQ(sink.events.size(), 5u);
}

// SDL's finger ids can be any numbers, so they are renumbered from 1 in the order the fingers go
// down: 77 becomes 1 and 91 becomes 2. Id 0 belongs to the mouse. A finger keeps its number until
// it lifts, whatever the other one does.
TEST(SdlInput, FingersAreTouchesWithTheirOwnIds) {
    RecordingSink sink;
    SdlInput in(sink, mapping);
    in.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), 480, 800);
    in.handle(finger(SDL_FINGERDOWN, 91, 0.25f, 1.0f), 480, 800);
    in.handle(finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f), 480, 800);
    in.handle(finger(SDL_FINGERUP, 91, 0.25f, 1.0f), 480, 800);
    in.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.25f), 480, 800);
    in.handle(finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f), 480, 800);  // never went down
    ASSERT_EQ(sink.names(),
              (std::vector<std::string>{"began 1", "began 2", "moved 1", "ended 2", "ended 1"}));
    // Fractions become pixels before the mapping: 0.5 of 480 is 240, and 240 / 1.5 = 160; 0.5 of
    // 800 is 400, and (800 - 400) / 1.5 = 266.67. For the second finger, 1.0 is the window's
    // bottom edge, which is y = 0 on the canvas.
    EXPECT_NEAR(sink.events[0].p.x, 160.0f, 1e-3f);
    EXPECT_NEAR(sink.events[0].p.y, 266.6667f, 1e-3f);
    EXPECT_NEAR(sink.events[1].p.x, 80.0f, 1e-3f);
    EXPECT_NEAR(sink.events[1].p.y, 0.0f, 1e-3f);
}

// Escape and the Android back key both mean back, F1 means menu. Going back happens on the press,
// so neither the auto-repeat nor the release may send a second one.
TEST(SdlInput, BackAndMenuKeys) {
    RecordingSink sink;
    SdlInput in(sink, mapping);
    in.handle(key(true, SDLK_ESCAPE), 480, 800);
    in.handle(key(true, SDLK_ESCAPE, true), 480, 800);  // auto-repeat
    in.handle(key(false, SDLK_ESCAPE), 480, 800);
    in.handle(key(true, SDLK_AC_BACK), 480, 800);
    in.handle(key(true, SDLK_F1), 480, 800);
    // The return value tells the caller whether the event was used; a key with no meaning here
    // gives false.
    EXPECT_FALSE(in.handle(key(true, SDLK_a), 480, 800));
    EXPECT_EQ(sink.names(), (std::vector<std::string>{"back", "back", "menu"}));
}

TEST(SdlInput, TiltFromKeysStickAndRightDrag) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        int frames;  // samples delivered; the last one is checked
        float x, y;
    };
    // Keys move the tilt by 1/12 a frame, so 3 frames give 0.25, 6 give 0.5 and 12 give 1. A key
    // released before the first frame leaves no trace. The stick acts at once without a ramp; 5000
    // of 32767 is about 0.15 and falls in the dead zone. Stick and key add up, and the sum is held
    // to 1.
    const Case cases[] = {
        {"flat", {}, 1, 0.0f, 0.0f},
        {"left, first frame", {key(true, SDLK_LEFT)}, 1, -1.0f / 12, 0.0f},
        {"left, held to full", {key(true, SDLK_LEFT)}, 12, -1.0f, 0.0f},
        {"right and up, half way", {key(true, SDLK_RIGHT), key(true, SDLK_UP)}, 6, 0.5f, 0.5f},
        {"auto-repeat changes nothing",
         {key(true, SDLK_RIGHT), key(true, SDLK_RIGHT, true), key(true, SDLK_RIGHT, true)},
         3,
         0.25f,
         0.0f},
        {"left and right cancel", {key(true, SDLK_LEFT), key(true, SDLK_RIGHT)}, 5, 0.0f, 0.0f},
        {"key released", {key(true, SDLK_DOWN), key(false, SDLK_DOWN)}, 3, 0.0f, 0.0f},
        {"stick full right, up",
         {axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), axis(SDL_CONTROLLER_AXIS_LEFTY, -32767)},
         1,
         1.0f,
         1.0f},
        {"stick in dead zone", {axis(SDL_CONTROLLER_AXIS_LEFTX, 5000)}, 1, 0.0f, 0.0f},
        {"stick plus key clamps",
         {axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), key(true, SDLK_RIGHT)},
         12,
         1.0f,
         0.0f},
        // 75 px right = 50 canvas units = 0.5 g; 150 px up = 100 units = 1 g
        {"right drag",
         {mouseButton(true, SDL_BUTTON_RIGHT, 100, 400), mouseMotion(175, 250)},
         1,
         0.5f,
         1.0f},
        {"right drag released",
         {mouseButton(true, SDL_BUTTON_RIGHT, 100, 400), mouseMotion(175, 250),
          mouseButton(false, SDL_BUTTON_RIGHT, 175, 250)},
         1,
         0.0f,
         0.0f},
    };
    for (const Case& c : cases) {
        // A new input for every case, because the ramp and the held keys carry over from frame to
        // frame.
        RecordingSink sink;
        SdlInput in(sink, mapping);
        for (const SDL_Event& e : c.events) in.handle(e, 480, 800);
        EXPECT_TRUE(sink.events.empty()) << c.name << ": tilt must not touch";
        // One call is one frame and one sample. The timestamp is passed through to the sink, so
        // after 12 frames starting at 0.5 the last one reads 11.5.
        for (int f = 0; f < c.frames; ++f) in.deliverTilt(0.5 + f);
        ASSERT_EQ(sink.events.size(), static_cast<std::size_t>(c.frames)) << c.name;
        const Tilt t = in.tilt();
        EXPECT_NEAR(t.x, c.x, 1e-5f) << c.name;
        EXPECT_NEAR(t.y, c.y, 1e-5f) << c.name;
        // z completes the vector to a length of 1 g: lying flat gives -1, and x = y = 0.5 gives
        // -0.707. With both axes at 1 the remainder is negative, so it is cut to 0 before the
        // root. The tolerance is wider because near 0 the root magnifies small rounding errors in
        // x and y.
        EXPECT_NEAR(t.z, -std::sqrt(std::max(0.0f, 1.0f - c.x * c.x - c.y * c.y)), 1e-3f) << c.name;
        EXPECT_EQ(sink.events.back().t, t) << c.name;
        EXPECT_EQ(sink.events.back().timestamp, 0.5 + c.frames - 1) << c.name;
    }
}

// Frame by frame: a held key ramps to full tilt in 12 frames, a let-go key settles in 8,
// the other key first settles, then ramps; a short tap gives a short, gentle push.
TEST(SdlInput, KeyTiltRampsWhileHeldAndSettlesWhenLetGo) {
    RecordingSink sink;
    SdlInput in(sink, mapping);
    // Returns the x tilt of each frame delivered. The timestamp is 0 throughout, so the ramp has
    // to advance by calls and not by elapsed time.
    auto run = [&](int frames) {
        std::vector<float> xs;
        for (int f = 0; f < frames; ++f) {
            in.deliverTilt(0);
            xs.push_back(sink.events.back().t.x);
        }
        return xs;
    };
    // The factor is i + 1 because the first sample after a key change already includes one step.
    auto expectSteps = [](const std::vector<float>& xs, float from, float by, const char* what) {
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_NEAR(xs[i], from + by * static_cast<float>(i + 1), 1e-5f) << what << " " << i;
        }
    };
    in.handle(key(true, SDLK_RIGHT), 480, 800);
    expectSteps(run(12), 0.0f, 1.0f / 12, "ramp");
    // Compared exactly, without a tolerance: the ramp must land on 1 itself, not on a sum of
    // twelfths that comes close to it.
    EXPECT_EQ(run(30), std::vector<float>(30, 1.0f)) << "held at full";
    in.handle(key(false, SDLK_RIGHT), 480, 800);
    expectSteps(run(8), 1.0f, -1.0f / 8, "settle");
    EXPECT_EQ(run(5), std::vector<float>(5, 0.0f)) << "level";

    in.handle(key(true, SDLK_RIGHT), 480, 800);
    run(12);
    // Left goes down before right is let go, with no frame between them, as when a player rolls
    // from one key to the other. The tilt must come back to level at the settling rate of 1/8
    // before it starts towards the left, 20 frames in all from full right to full left.
    in.handle(key(true, SDLK_LEFT), 480, 800);
    in.handle(key(false, SDLK_RIGHT), 480, 800);
    expectSteps(run(8), 1.0f, -1.0f / 8, "reversing settles first");
    expectSteps(run(12), 0.0f, -1.0f / 12, "then ramps to the other side");
    in.handle(key(false, SDLK_LEFT), 480, 800);
    run(8);

    in.handle(key(true, SDLK_LEFT), 480, 800);
    const std::vector<float> press = run(3);
    in.handle(key(false, SDLK_LEFT), 480, 800);
    const std::vector<float> after = run(3);
    EXPECT_NEAR(press.back(), -0.25f, 1e-5f) << "a 3-frame tap reaches a quarter";
    // Settling takes 1/8 a frame off the 0.25 reached: 0.125, then exactly 0. The third frame
    // checks that it stays there and does not overshoot to the other side.
    EXPECT_NEAR(after[0], -0.125f, 1e-5f);
    EXPECT_EQ(after[1], 0.0f);
    EXPECT_EQ(after[2], 0.0f);
}

// Window systems report one change through several events, so the platform must turn them into
// single calls: losing focus and minimizing give one background, restoring and regaining focus
// give one foreground.
TEST(SdlPlatform, LifecycleAndSurfaceEventsReachTheCallbacksOnce) {
    RecordingSink sink;
    std::string error;
    SdlPlatform::Config config;
    config.headless = true;
    auto platform = SdlPlatform::create(config, sink, &error);
    ASSERT_TRUE(platform) << error;
    std::vector<std::string> calls;
    platform->setCallbacks({[&] { calls.push_back("background"); },
                            [&] { calls.push_back("foreground"); },
                            [&] { calls.push_back("surface"); }});

    platform->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));  // already in front
    platform->handleEvent(mouseButton(true, SDL_BUTTON_LEFT, 10, 10));
    platform->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    platform->handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(platform->isInBackground());
    platform->handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    platform->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "foreground"}));
    // the touch held when the window went away was cancelled
    EXPECT_EQ(sink.names(), (std::vector<std::string>{"began 0", "cancelled 0"}));

    calls.clear();
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    platform->handleEvent(reset);
    platform->handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
    reset.type = SDL_RENDER_TARGETS_RESET;
    platform->handleEvent(reset);
    // Handling a reset or a size change just marks the surface as changed. The next pumpEvents
    // reports the three events as one call and clears the mark, so the pump after it reports
    // nothing.
    EXPECT_TRUE(calls.empty()) << "reported once the burst of events is handled";
    EXPECT_TRUE(platform->pumpEvents());
    EXPECT_EQ(calls, (std::vector<std::string>{"surface"}));
    EXPECT_TRUE(platform->pumpEvents());
    EXPECT_EQ(calls.size(), 1u);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    platform->handleEvent(quit);
    // Quitting is remembered by handleEvent and shows up as a false result from pumpEvents, which
    // is how a main loop learns to stop.
    EXPECT_FALSE(platform->pumpEvents());
}

TEST(SdlPlatform, SurfaceRecreationDropsUploadedTextures) {
    RecordingSink sink;
    SdlPlatform::Config config;
    config.headless = true;
    config.widthPx = 64;
    config.heightPx = 64;
    auto platform = SdlPlatform::create(config, sink, nullptr);
    ASSERT_TRUE(platform);
    // 2 x 2 pixels at 4 bytes each make the 16 bytes, all 255, which is opaque white. The test
    // holds the reference that comes with new and gives it back at the end.
    Texture* t = new Texture("t.png", 2, 2, std::vector<std::uint8_t>(16, 255));
    auto& r = platform->renderer();
    r.beginFrame({320, 320});
    Quad q;
    // Corners run bottom left, bottom right, top left, top right, so these two lines span a 10 by
    // 10 square from the origin. Drawing it is what uploads the texture.
    q[1].x = q[3].x = 10;
    q[2].y = q[3].y = 10;
    r.drawQuad(t, q, BlendMode::Alpha, nullptr);
    r.endFrame();
    EXPECT_EQ(r.uploadedTextures(), 1u);
    bool called = false;
    // The count is read inside the callback, because the order matters: uploads must already be
    // gone when the game is told to load again. Checking after recreateSurface returned could not
    // tell the two orders apart.
    platform->setCallbacks({{}, {}, [&] { called = r.uploadedTextures() == 0; }});
    platform->recreateSurface();
    EXPECT_TRUE(called) << "textures are dropped before the game reloads them";
    t->release();
}

// A width of 0 must give no platform and a message that says why.
TEST(SdlPlatform, BadSizeIsAnError) {
    RecordingSink sink;
    std::string error;
    SdlPlatform::Config config;
    config.headless = true;
    config.widthPx = 0;
    EXPECT_FALSE(SdlPlatform::create(config, sink, &error));
    EXPECT_FALSE(error.empty());
}

TEST(SdlPlatform, PressesMadeWhileAHostDialogWasUpAreDropped) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    RecordingSink sink;
    SdlPlatform::Config config;
    config.headless = true;
    auto platform = SdlPlatform::create(config, sink, nullptr);
    ASSERT_TRUE(platform);
    // Clears whatever creating the platform put into the queue, so that what is left at the end
    // comes from the events pushed below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::vector<SDL_Event> queued = {
        mouseButton(true, SDL_BUTTON_LEFT, 100, 100),  // the click on the button behind it
        key(true, SDLK_ESCAPE),
        key(true, SDLK_LEFT),
        finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f),
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
        mouseButton(false, SDL_BUTTON_LEFT, 100, 100),
        key(false, SDLK_RIGHT),  // let go of a key held before the dialog opened
        mouseMotion(120, 130),
    };
    for (SDL_Event& e : queued) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();

    // Drops the four presses (mouse, two keys, finger) and keeps the other four in their order.
    // Releases must survive: if the release of a key held since before the dialog were lost, that
    // key would count as held from then on.
    platform->discardPendingInput();

    std::vector<Uint32> left;
    SDL_Event e;
    while (SDL_PollEvent(&e)) left.push_back(e.type);
    EXPECT_EQ(left, (std::vector<Uint32>{SDL_WINDOWEVENT, SDL_MOUSEBUTTONUP, SDL_KEYUP,
                                         SDL_MOUSEMOTION}));
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(SdlPlatform, TheWindowHasAMinimumSizeAndTakesItsIcon) {
    // SDL's dummy video driver: a real SDL window with no display behind it.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    RecordingSink sink;
    std::string error;
    SdlPlatform::Config config;
    config.vsync = false;
    config.iconFile = std::string(FT_RESOURCES_DIR) + "/icon.png";
    auto platform = SdlPlatform::create(config, sink, &error);
    // SDL can be built without the dummy driver, so failing to create the platform skips the test
    // here.
    if (!platform) GTEST_SKIP() << "no dummy video driver: " << error;
    ASSERT_TRUE(platform->window());
    int w = 0;
    int h = 0;
    SDL_GetWindowMinimumSize(platform->window()->sdlWindow(), &w, &h);
    EXPECT_EQ(w, config.minWidthPx);
    EXPECT_EQ(h, config.minHeightPx);
    // SDL itself holds a requested size to the window's minimum, so the size read back next must
    // not fall below it.
    SDL_SetWindowSize(platform->window()->sdlWindow(), 100, 100);
    platform->window()->size(w, h);
    EXPECT_GE(w, config.minWidthPx) << "a window cannot be made smaller";
    EXPECT_GE(h, config.minHeightPx);
    // Destroys the window while the hint it was made under still stands.
    platform.reset();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
}

TEST(SdlPlatform, DecodesPicturesAheadOnlyWhenAskedAndStopsItsWorkerWhenItGoes) {
    RecordingSink sink;
    SdlPlatform::Config config;
    config.headless = true;
    {
        auto platform = SdlPlatform::create(config, sink, nullptr);
        ASSERT_TRUE(platform);
        EXPECT_EQ(platform->decoder(), nullptr);
        // The decoder is published through the shared cache, so that cache must have none either
        // when decoding ahead was not asked for.
        EXPECT_EQ(engine::TextureCache::shared().decoder(), nullptr)
            << "a run that does not draw decodes only what it draws";
    }
    config.decodeAhead = true;
    config.pictureManifest = FT_RESOURCES_DIR "/manifest.txt";
    auto& files = engine::FileUtils::shared();
    const auto oldRoot = files.resourceRoot();
    files.setResourceRoot(FT_RESOURCES_DIR);
    auto& cache = engine::TextureCache::shared();
    // Pictures left by earlier tests would make the lookups below succeed without any decoding
    // ahead.
    cache.removeAllTextures();
    {
        auto platform = SdlPlatform::create(config, sink, nullptr);
        ASSERT_TRUE(platform);
        ASSERT_NE(platform->decoder(), nullptr);
        EXPECT_EQ(cache.decoder(), platform->decoder());
        ASSERT_NE(cache.addImage("stageNum_0.png"), nullptr);
        // This digit was not requested by name. It is in the cache as soon as addImage returns
        // because the manifest groups it with the one that was.
        EXPECT_NE(cache.textureForKey("stageNum_5.png"), nullptr) << "the manifest's digits";
    }
    // The platform was destroyed at the end of the block. A pointer left in the shared cache would
    // now refer to a decoder that no longer exists.
    EXPECT_EQ(cache.decoder(), nullptr) << "the cache does not keep the worker that was joined";
    cache.removeAllTextures();
    ASSERT_NE(cache.addImage("stageNum_0.png"), nullptr);
    // With the cache emptied and the groups gone, the same request must load its own picture and
    // nothing else.
    EXPECT_EQ(cache.textureForKey("stageNum_5.png"), nullptr) << "nor the groups";
    cache.removeAllTextures();
    files.setResourceRoot(oldRoot);
}
