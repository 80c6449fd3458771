#pragma once

#include <cstdint>
#include <string>

/// One command of an input script (a line, or one step of a drag line): at the start of
/// `frame`, before that frame's input is delivered, do `kind`.
struct ScriptCommand {
    enum class Kind : std::uint8_t {
        Tap,  // down now, up on the next frame
        Down,
        Move,
        Up,
        KeyBack,
        KeyMenu,
        KeyEnter,  // Enter and Tab answer the host's dialogs only
        KeyTab,
        Tilt,     // the accelerometer sample from now on
        Press,    // hold an arrow key (`index`: 0 left, 1 right, 2 up, 3 down)
        Release,  // let it go
        Background,
        Foreground,
        SurfaceLost,
        TapImage,  // tap the centre of the N-th visible node showing `text`
        Screenshot,
        Dump,
        Keypoints,  // play the keypoint recording `text` from this frame on
        Quit,
    };

    std::uint64_t frame = 0;
    int line = 0;  // 1-based, for messages
    Kind kind = Kind::Quit;
    float x = 0.0f;  // design units (tap, down, move, up) or g (tilt)
    float y = 0.0f;
    float z = 0.0f;
    std::string text;  // image name or output path
    int index = 1;     // tap-image: which match, 1 = the first in drawing order; press and
                       // release: which arrow
    std::uint64_t logsSince = 0;  // dump: only log entries from this script frame on
};
