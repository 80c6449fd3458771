/*
 * Turns the command line into RunnerOptions and holds the help text. parse() walks the arguments
 * from left to right and writes each accepted value straight into the result. The first bad
 * argument sets the error and returns at once, leaving the options before it filled in, so the
 * error has to be looked at before the options are used. Checks that involve more than one option
 * wait until the loop has ended, which makes them independent of the order the options were given
 * in.
 */
#include "desktop/OptionParser.hpp"

#include <charconv>
#include <limits>

namespace {

// Limits each side on its own; it also keeps both sides well inside the range of int for the casts
// in parseSize.
constexpr int kMaxWindowSide = 16384;
// An 8K screen's worth of pixels. Each frame needs a few surfaces of the window's size; a
// 16384x16384 window took 5.8 GB for three frames.
constexpr std::uint64_t kMaxWindowPixels = 7680ull * 4320ull;

// Takes decimal digits only, and all of the text has to be used up: "12x" stops at the x, so ptr
// is not end, and a number too big for 64 bits comes back as an error code. `out` may already be
// written when this returns false ("12x" leaves 12 in it), which is why the callers pass a local
// and copy it only on success.
bool parseUnsigned(const std::string& text, std::uint64_t& out) {
    if (text.empty() || text[0] == '+' || text[0] == '-') return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first x, so "480x800x2" leaves "800x2" for the second half, which parseUnsigned
// refuses, as it does the empty half of "480x". `w` and `h` are written only on success, so a
// refused size leaves the earlier values in place.
bool parseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    if (!parseUnsigned(text.substr(0, x), a) || !parseUnsigned(text.substr(x + 1), b)) return false;
    // Has to come before the product below: with both sides at most 16384, a * b cannot overflow.
    if (a < 1 || b < 1 || a > kMaxWindowSide || b > kMaxWindowSide) return false;
    // A window can pass the side limit and still fail here: 16384x2025 is exactly 33,177,600
    // pixels and is accepted, while 16384x2026 is refused.
    if (a * b > kMaxWindowPixels) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// Matches the exact spelling emulatedDeviceName gives, case included. A new device is accepted
// only once it is added to this list.
bool parseDevice(const std::string& text, EmulatedDevice& out) {
    for (EmulatedDevice d :
         {EmulatedDevice::Android, EmulatedDevice::IPhone, EmulatedDevice::IPhoneRetina}) {
        if (text == emulatedDeviceName(d)) {
            out = d;
            return true;
        }
    }
    return false;
}

}  // namespace

OptionParser::Result OptionParser::parse(const std::vector<std::string>& args) {
    Result r;
    RunnerOptions& o = r.options;
    // An option given twice is not an error: the later value replaces the earlier one. `i` also
    // moves inside needValue, when the value is a separate argument.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasInlineValue = false;
        // Only arguments starting with two dashes are split, and at their first '=':
        // "--data-dir=a=b" gives the value "a=b", while "-h=1" stays whole and ends up as an
        // unknown option.
        if (name.rfind("--", 0) == 0) {
            const auto eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                hasInlineValue = true;
            }
        }
        // The next argument is taken as it stands, even one starting with a dash, which is what
        // lets `--script -` through. Moving `i` past it keeps the loop from reading the value as
        // an option of its own. An inline value counts even when empty, so `--size=` gets as far
        // as parseSize and is refused there.
        auto needValue = [&](const char* what) -> bool {
            if (hasInlineValue) return true;
            if (i + 1 >= args.size()) {
                r.error = name + " needs a value (" + what + ")";
                return false;
            }
            value = args[++i];
            return true;
        };
        // Makes `--mute=0` an error, where ignoring the value would turn the sound off against
        // what was typed.
        auto noValue = [&]() -> bool {
            if (!hasInlineValue) return true;
            r.error = name + " takes no value";
            return false;
        };
        auto bad = [&](const char* expected) {
            r.error = name + ": " + expected + ", not '" + value + "'";
        };

        if (name == "--help" || name == "-h") {
            if (!noValue()) return r;
            // Parsing goes on after this, so a bad argument later on still gives an error.
            o.help = true;
        } else if (name == "--size") {
            if (!needValue("WxH")) return r;
            if (!parseSize(value, o.widthPx, o.heightPx)) {
                bad("expected WxH in pixels, each 1 to 16384 and at most 7680x4320 pixels in all");
                return r;
            }
        } else if (name == "--device") {
            if (!needValue("android, iphone or iphone-retina")) return r;
            if (value == "ipad") {
                // The tablet codes double the game's offsets and pick pictures twice the
                // size, but the canvas stays 320 units wide: every scene would come out
                // twice too big. A tablet-sized window already gets the sharp pictures.
                r.error =
                    "--device ipad is not offered (the tablet layout does not fit the "
                    "320-unit canvas); use --size 768x1024 for a tablet's screen";
                return r;
            }
            if (!parseDevice(value, o.device)) {
                bad("expected android, iphone or iphone-retina");
                return r;
            }
        } else if (name == "--data-dir" || name == "--resources" || name == "--script" ||
                   name == "--keypoints-file") {
            if (!needValue("a path")) return r;
            // Reached by `--script=` or by an empty quoted argument.
            if (value.empty()) {
                bad("expected a path");
                return r;
            }
            (name == "--data-dir"    ? o.dataDir
             : name == "--resources" ? o.resources
             : name == "--script"    ? o.script
                                     : o.keypointsFile) = std::filesystem::path(value);
        } else if (name == "--frames") {
            if (!needValue("a number of frames")) return r;
            std::uint64_t n = 0;
            // Zero is refused here but accepted for --seed, where it is a number like the others.
            if (!parseUnsigned(value, n) || n == 0) {
                bad("expected a whole number of frames, at least 1");
                return r;
            }
            o.frames = n;
        } else if (name == "--seed") {
            if (!needValue("a number")) return r;
            std::uint64_t n = 0;
            if (!parseUnsigned(value, n)) {
                bad("expected a whole number from 0");
                return r;
            }
            o.seed = n;
        } else if (name == "--headless" || name == "--fullscreen" || name == "--mute" ||
                   name == "--draw-every-frame") {
            // One branch serves four switches. The chain below picks the field, and its last arm
            // takes whichever name was not tested, so a name added to the condition needs a test
            // of its own there; the path options above work the same way.
            if (!noValue()) return r;
            (name == "--headless"     ? o.headless
             : name == "--fullscreen" ? o.fullscreen
             : name == "--mute"       ? o.mute
                                      : o.drawEveryFrame) = true;
        } else if (args[i].empty() || args[i][0] != '-') {
            r.error = "unexpected argument '" + args[i] + "'";
            return r;
        } else {
            // Quotes args[i], not `name`, so the message shows the argument as typed, with its
            // inline value. A lone "-" lands here too, since it starts with a dash.
            r.error = "unknown option '" + args[i] + "'";
            return r;
        }
    }
    // At most one of these conflicts is reported, the first that applies. Only the last one is
    // waived by --help: `--headless --help` passes, but adding --fullscreen to it is still an
    // error.
    if (o.headless && o.fullscreen) {
        r.error = "--fullscreen cannot be combined with --headless";
    } else if (o.drawEveryFrame && !o.headless) {
        r.error = "--draw-every-frame needs --headless (a window draws every frame anyway)";
    } else if (o.headless && !o.frames && !o.script && !o.help) {
        r.error = "--headless needs --frames N or --script FILE to know when to stop";
    }
    return r;
}

// The text is a raw string, so line breaks and the backslash in the Windows path come out as
// written, and a closing parenthesis directly followed by a double quote would end it early. The
// size limits are typed out by hand here and in parse()'s message, so a change to kMaxWindowSide
// or kMaxWindowPixels has to be repeated in both.
std::string OptionParser::usage(const std::string& program) {
    return "usage: " + program + R"( [options]
Plays Fitness Trail in a window, or runs it headless from an input script.

How to play: the mouse is the finger (click and drag). Escape is the phone's back
key, F1 its menu key, F11 full screen. To tilt the phone use the arrow keys, a
gamepad's left stick or a drag with the right mouse button. A held arrow key
tilts further and further, up to a full tilt after 0.2 s; let go, it settles
back to level: hold for a strong push, tap for a gentle one. Progress is saved
as you play.

Options for playing:
  --help                 show this text
  --size WxH             window size in pixels (default 480x800); each side 1 to
                         16384, at most 7680x4320 pixels in all. The game stands
                         upright: a window wider than 3:4 shows it at 3:4, and a
                         landscape one (say 1920x1080) at a phone's 3:5, as tall
                         as the window, with bars beside it
  --fullscreen           start in full screen (F11 toggles it)
  --mute                 no sound
  --data-dir DIR         where the saved progress (store.sqlite) lives; default
                         ~/.local/share/FitnessTrail on Linux ($XDG_DATA_HOME/
                         FitnessTrail when that is an absolute path),
                         %APPDATA%\FitnessTrail on Windows,
                         ~/Library/Application Support/FitnessTrail on macOS
  --resources DIR        the game's pictures and sounds (a folder with its
                         manifest.txt); default: resources/ beside the program,
                         else the installed pack (../share/games/fitness-trail
                         from the program's folder), else the source tree's
  --device NAME          the device codes the game runs with: android (default),
                         iphone or iphone-retina; all three lay the game out alike
                         on the 320-unit canvas (the tablet's codes do not fit it:
                         for a tablet's screen use --size 768x1024)

Options for scripted runs (tests, bots, screenshots):
  --headless             no window, as fast as possible: the game runs every frame
                         but draws only for a screenshot, and pictures are decoded
                         only when drawn
  --draw-every-frame     with --headless: draw every frame off-screen anyway
  --frames N             stop after N frames
  --script FILE          input script: one "FRAME COMMAND ARGS" per line; "-" reads
                         it from standard input as the run goes (see below)
  --seed N               seed the game's random numbers so a run can be replayed
  --keypoints-file FILE  camera play from a keypoint recording (ftkp 1 text, as
                         tools/keypointgen writes): its pictures reach the game as
                         a camera's would, from the first frame on

Design units: the game is laid out on a canvas 320 units wide and as tall as the
proportions of --size make it (533.3 for 480x800, 426.7 for 768x1024, 533.3 for
any landscape size), origin at the bottom left. A window resized or made full
screen later keeps that canvas, scaled to fit, with bars beside it.

Script commands (X Y in design units):
  tap X Y | down X Y | move X Y | up X Y | key back | key menu | tilt X Y Z
  key enter | key tab   Enter and Tab, which only the exit question of a window
                        run answers to (headless runs keep playing at once)
  press ARROW | release ARROW   (ARROW: left, right, up, down; held like the
                                 window's arrow keys, and they take over from tilt)
  drag X0 Y0 X1 Y1 STEPS   down at X0 Y0, STEPS moves one per frame to X1 Y1,
                           up there on the next frame
  background | foreground | surface-lost | tap-image NAME [N]
  screenshot PATH.png | dump PATH.json | dump - | quit
  keypoints FILE           camera play from a keypoint recording from this frame
                           on, in place of one playing before
  dump-since FRAME PATH    a dump whose audio and host logs hold only the entries
                           from script frame FRAME on

Driving a run from another program (--headless --script -): before it runs
frame F the runner reads lines from standard input until it has one for a
frame after F, running the commands for F as they arrive, so it never runs
ahead of the driver. The end of input ends the run once the frames already
asked for have run. A line's frame may not be below the frame about to run
nor below an earlier line's. "N dump -" writes the state at the start of
frame N (before that frame's input) to standard output as exactly one line of
JSON ending in a newline; nothing else goes to standard output (messages go
to standard error). So a driver sends "N dump -", reads one line, decides,
and sends its commands for frame N or later. The same lines give the same
run, dumps and screenshots, however fast or slowly they arrive.
)";
}
