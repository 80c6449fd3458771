#pragma once

// What the recognisers' tests share: recordings made by the stick figure or read from
// tests/keypoints/, played through the engine's own dispatcher (the player's choice and
// the smoothing the game gets), and the detections matched against the true events.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "KeypointSynth.hpp"
#include "engine/input/BodyDispatcher.hpp"
#include "engine/input/KeypointRecording.hpp"

namespace test {

inline engine::KeypointRecording synth(const std::string& gesture,
                                       KeypointSynth::Options options = {}) {
    engine::KeypointRecording r;
    EXPECT_TRUE(KeypointSynth::make(gesture, options, r)) << gesture;
    return r;
}

inline engine::KeypointRecording recording(const std::string& name) {
    engine::KeypointRecording r;
    std::string error;
    EXPECT_TRUE(engine::KeypointRecording::load(
        std::string(FT_SOURCE_DIR) + "/tests/keypoints/" + name, r, error))
        << error;
    return r;
}

/// The samples a game would get, one per picture.
inline std::vector<engine::BodySample> samplesOf(const engine::KeypointRecording& r) {
    struct Collect : engine::BodyDelegate {
        std::vector<engine::BodySample> seen;
        void didSeeBody(const engine::BodySample& s) override { seen.push_back(s); }
    } collect;
    engine::BodyDispatcher d;
    d.addDelegate(&collect);
    for (const engine::BodyFrame& f : r.frames) {
        d.queue(f);
        d.deliverPending();
    }
    return collect.seen;
}

struct Detection {
    double seconds;
    std::string name;
    double value = 0;
};

/// How the detections meet the true events of the names given: an event is hit by the
/// first unused detection of its name (and value, when `withValue`) within
/// [event - early, event + late]; detections left over are false alarms.
struct Score {
    int events = 0;
    int hits = 0;
    int falseAlarms = 0;
    double latest = 0;  // the largest detection minus event among the hits
};

inline Score score(const std::vector<engine::KeypointEvent>& truth,
                   const std::vector<Detection>& found, double early, double late,
                   bool withValue = false) {
    Score s;
    std::vector<bool> used(found.size(), false);
    for (const engine::KeypointEvent& e : truth) {
        ++s.events;
        for (std::size_t i = 0; i < found.size(); ++i) {
            const Detection& d = found[i];
            if (used[i] || d.name != e.name || (withValue && d.value != e.value)) continue;
            if (d.seconds < e.seconds - early || d.seconds > e.seconds + late) continue;
            used[i] = true;
            ++s.hits;
            s.latest = std::max(s.latest, d.seconds - e.seconds);
            break;
        }
    }
    for (bool u : used) s.falseAlarms += u ? 0 : 1;
    return s;
}

/// The true events of a recording that have one of `names`.
inline std::vector<engine::KeypointEvent> eventsNamed(const engine::KeypointRecording& r,
                                                      const std::vector<std::string>& names) {
    std::vector<engine::KeypointEvent> out;
    for (const auto& e : r.events) {
        for (const auto& n : names) {
            if (e.name == n) out.push_back(e);
        }
    }
    return out;
}

/// Distractors: gestures that are some other station's, and none of this one's.
inline KeypointSynth::Options noisy(std::uint32_t seed, float noise = 0.004f) {
    KeypointSynth::Options o;
    o.seed = seed;
    o.noise = noise;
    return o;
}

}  // namespace test
