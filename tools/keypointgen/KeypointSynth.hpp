#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "StickFigure.hpp"
#include "engine/input/KeypointRecording.hpp"

/// Makes keypoint recordings of the stick figure doing a station's gesture, with the
/// true events, as a pose model would report them: so many pictures a second, each point
/// shaken by noise, now and then one not seen.
class KeypointSynth {
public:
    struct Options {
        double seconds = 10.0;
        double start = 0.0;  // the first picture's time
        double fps = 30.0;
        float noise = 0.004f;   // each coordinate's shake, picture fractions (+-2 of these)
        float dropout = 0.01f;  // the chance of a point not being seen in a picture
        std::uint32_t seed = 1;
        double period = 0.0;  // seconds per repeat; 0: the gesture's own
        double first = 0.0;   // jumps and curls: when the first begins; 0: their own
        FigurePlace place;
        bool bystander = false;  // a second, smaller person at the picture's edge
    };

    /// The gestures, by name: stand, jumps, squats, arms, lean, knees, curls, curls_done,
    /// pulls, punches, walk, leave. False if `name` is none of them.
    static bool make(std::string_view name, const Options& options, engine::KeypointRecording& out);
    [[nodiscard]] static std::vector<std::string> gestures();
};
