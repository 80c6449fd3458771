/*
 * Turns a gesture's name into a recording in two stages. A builder first lays out a Script, key
 * poses and true events on a timeline that begins at 0; make() then samples it picture by picture,
 * blending the keys, placing the figure and shaking its points. The start time is added only to
 * what goes into the recording, so builders never deal with it. All chance comes from one
 * generator drawn in a fixed order, so equal options give equal recordings.
 */
#include "KeypointSynth.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

struct Key {
    double at;
    FigurePose pose;
};

// The figure between keys, eased so limbs start and stop as a body's do.
FigurePose poseAt(const std::vector<Key>& keys, double t) {
    if (keys.empty()) return {};
    // Outside the keys the nearest end pose holds, so a builder need not put a key at 0 or at the
    // end.
    if (t <= keys.front().at) return keys.front().pose;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // The first key at or after t closes the span, which is why keys have to be pushed in
        // rising time.
        if (t <= keys[i].at) {
            const double span = keys[i].at - keys[i - 1].at;
            auto u = static_cast<float>(span > 0 ? (t - keys[i - 1].at) / span : 1.0);
            // Smoothstep: the speed is zero at both keys. A quarter of the way in time gives
            // 0.0625 * 2.5 = 0.156 of the movement, and halfway gives exactly half.
            u = u * u * (3.0f - 2.0f * u);
            return FigurePose::blend(keys[i - 1].pose, keys[i].pose, u);
        }
    }
    return keys.back().pose;
}

class Random {
public:
    explicit Random(std::uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    float unit() {  // 0..1
        m_state = m_state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result can be 0 but never 1. With `unit() <
        // chance`, a chance of 0 therefore never hits and a chance of 1 always does.
        return static_cast<float>(m_state >> 8) / 16777216.0f;
    }
    float shake(float size) {  // about -2..2 sizes, peaked in the middle
        return size * (unit() + unit() + unit() + unit() - 2.0f);
    }

private:
    std::uint32_t m_state;
};

// A timeline: the keys of the figure and the true events.
struct Script {
    std::vector<Key> keys;
    std::vector<engine::KeypointEvent> events;
    std::vector<std::pair<double, double>> away;  // nobody in the picture from .. to
    std::function<float(double)> drift;           // the figure's centre moving, or null
};

FigurePose standing() { return {}; }

// Offsets count from the shoulder with y down, so negative y is above it. The rest stays as in
// standing(), so a blend between the two moves the arms alone.
FigurePose armsUp() {
    FigurePose p;
    for (int s = 0; s < 2; ++s) {
        p.elbow[s] = {0.06f, -0.15f};
        p.wrist[s] = {0.08f, -0.30f};
    }
    return p;
}

Script jumps(double len, double period, double first) {
    Script s;
    // Zero or less means the gesture's own period. It also keeps p positive, without which the
    // loop would not advance.
    const double p = period > 0 ? period : 0.8;
    s.keys.push_back({0, standing()});
    // t is the bottom of the crouch. With 10 s and the defaults it runs 1.0, 1.8 .. 9.0, eleven
    // jumps; the first stands at 0.85, crouches at 1.0, peaks at 1.15 and is down at 1.30.
    for (double t = first > 0 ? first : 1.0; t + p <= len; t += p) {
        FigurePose crouch = standing();
        crouch.squat = 0.03f;
        FigurePose up = standing();
        up.lift = 0.06f;
        s.keys.push_back({t - 0.15, standing()});
        s.keys.push_back({t, crouch});
        s.keys.push_back({t + 0.15, up});
        s.keys.push_back({t + 0.30, standing()});
        s.events.push_back({t, "jump", 0});
    }
    s.keys.push_back({len, standing()});
    return s;
}

// Pushes no events, so make() keeps the recording to exactly len. At the default 2 s the hips are
// down from 0.7 to 1.1 s into each repeat and up again at 1.8.
Script squats(double len, double period) {
    Script s;
    const double p = period > 0 ? period : 2.0;
    s.keys.push_back({0, standing()});
    for (double t = 0.5; t + p <= len; t += p) {
        FigurePose down = standing();
        down.squat = 0.15f;
        s.keys.push_back({t, standing()});
        s.keys.push_back({t + 0.35 * p, down});
        s.keys.push_back({t + 0.55 * p, down});
        s.keys.push_back({t + 0.9 * p, standing()});
    }
    return s;
}

Script arms(double len, double period) {
    Script s;
    const double p = period > 0 ? period : 1.2;
    for (double t = 0.3; t + p <= len; t += p) {
        s.keys.push_back({t, standing()});
        // No key lowers the arms here: the next repeat's standing key does it, and after the last
        // repeat the one at len.
        s.keys.push_back({t + 0.5 * p, armsUp()});
    }
    s.keys.push_back({len, standing()});
    return s;
}

Script lean(double len, double period) {
    Script s;
    const double p = period > 0 ? period : 1.5;
    s.keys.push_back({0, standing()});
    float side = -1.0f;
    for (double t = 0.5; t + p <= len; t += p, side = -side) {
        FigurePose l = standing();
        l.leanDegrees = 20.0f * side;
        s.keys.push_back({t, standing()});
        s.keys.push_back({t + 0.3 * p, l});
        s.keys.push_back({t + 0.7 * p, l});
        s.keys.push_back({t + p, standing()});
        // Halfway through the 0.3 p turn, where the easing has the body at 10 of its 20 degrees.
        // The event's value is the full signed lean, negative to the left.
        s.events.push_back({t + 0.15 * p, side < 0 ? "left" : "right", l.leanDegrees});
    }
    return s;
}

Script knees(double len, double period) {
    Script s;
    const double p = period > 0 ? period : 0.5;
    s.keys.push_back({0, standing()});
    int side = 0;
    for (double t = 0.5; t + p <= len; t += p, side = 1 - side) {
        FigurePose up = standing();
        up.knee[side] = {0.02f, 0.03f};
        // Knee and ankle both rise by 0.21 from standing (0.24 to 0.03, 0.47 to 0.26), so the shin
        // keeps its height in the picture.
        up.ankle[side] = {0.02f, 0.26f};
        s.keys.push_back({t, standing()});
        s.keys.push_back({t + 0.45 * p, up});
        s.keys.push_back({t + 0.9 * p, standing()});
        s.events.push_back({t + 0.3 * p, side == 0 ? "left" : "right", 0});
    }
    return s;
}

FigurePose curled(int side) {
    FigurePose p = standing();
    // Only the wrist moves, to just below the shoulder; the elbow keeps its hanging place.
    p.wrist[side] = {0.05f, 0.03f};
    return p;
}

Script curls(double len, double period, double first, int count, bool done) {
    Script s;
    const double p = period > 0 ? period : 0.8;
    s.keys.push_back({0, standing()});
    double t = first > 0 ? first : 0.5;
    // A negative count repeats while whole curls fit into len; otherwise exactly count curls are
    // made, however long they take. 43 curls of 0.8 s from 0.5 leave t at 34.9.
    for (int i = 0; (count < 0 ? t + p <= len : i < count); ++i, t += p) {
        const int side = i % 2;
        s.keys.push_back({t, standing()});
        s.keys.push_back({t + 0.4 * p, curled(side)});
        s.keys.push_back({t + 0.85 * p, standing()});
        s.events.push_back({t + 0.8 * p, side == 0 ? "left" : "right", 0});
    }
    if (done) {
        s.keys.push_back({t, standing()});
        s.keys.push_back({t + 0.5, armsUp()});
        s.keys.push_back({t + 2.0, armsUp()});
        s.keys.push_back({t + 2.5, standing()});
        // While both arms are held up, from t + 0.5 to t + 2.0.
        s.events.push_back({t + 1.4, "done", 0});
    }
    // Lies past the last done key, at t + 2.5, so the keys stay in order. make() also takes the
    // recording's length from it: 37.9 s for the 43 curls above.
    s.keys.push_back({std::max(len, t + 3.0), standing()});
    return s;
}

FigurePose hanging() {
    FigurePose p = armsUp();
    for (int s = 0; s < 2; ++s) p.wrist[s] = {0.05f, -0.32f};
    return p;
}

// The body is not lifted: a pull shows as the hands coming down to shoulder height, with the
// elbows below them.
FigurePose pulled() {
    FigurePose p;
    for (int s = 0; s < 2; ++s) {
        p.elbow[s] = {0.12f, 0.10f};
        p.wrist[s] = {0.05f, -0.01f};
    }
    return p;
}

Script pulls(double len, double period) {
    Script s;
    const double p = period > 0 ? period : 1.2;
    s.keys.push_back({0, hanging()});
    for (double t = 0.5; t + p <= len; t += p) {
        s.keys.push_back({t, hanging()});
        s.keys.push_back({t + 0.45 * p, pulled()});
        s.keys.push_back({t + 0.55 * p, pulled()});
        s.keys.push_back({t + p, hanging()});
        s.events.push_back({t + 0.4 * p, "pull", 0});
    }
    return s;
}

FigurePose guard() {
    FigurePose p;
    for (int s = 0; s < 2; ++s) {
        p.elbow[s] = {0.03f, 0.15f};
        p.wrist[s] = {-0.02f, 0.0f};
    }
    return p;
}

Script punches(double len, double period) {
    Script s;
    const double p = period > 0 ? period : 0.7;
    s.keys.push_back({0, guard()});
    int n = 0;
    for (double t = 0.5; t + p <= len; t += p, ++n) {
        // Runs 1, 3, 2, then 2, 1, 3, then 3, 2, 1, and repeats. Each group of three holds every
        // place once, and n / 3 shifts the order from group to group.
        const int place = 1 + (n * 2 + n / 3) % 3;  // every place, in a changing order
        // The outer places belong to the arm on their side; the middle one takes either arm, by
        // whether n is even or odd.
        const int side = place == 1 ? 0 : place == 3 ? 1 : n % 2;
        FigurePose hit = guard();
        if (place == 2) {  // across the body into the middle, at the chin
            hit.elbow[side] = {-0.04f, 0.07f};
            // The shoulder is 0.10 from the middle, so -0.17 takes the fist 0.07 past it to the
            // other side.
            hit.wrist[side] = {-0.17f, -0.08f};
        } else {  // straight out to the side
            hit.elbow[side] = {0.15f, 0.0f};
            hit.wrist[side] = {0.31f, -0.02f};
        }
        s.keys.push_back({t, guard()});
        // A punch is timed in seconds, not in parts of p, so a longer period only lengthens the
        // guard between punches: 0.25 s at the default 0.7.
        s.keys.push_back({t + 0.12, hit});
        s.keys.push_back({t + 0.25, hit});
        s.keys.push_back({t + 0.45, guard()});
        s.events.push_back({t + 0.12, "punch", static_cast<double>(place)});
    }
    s.keys.push_back({len, guard()});
    return s;
}

}  // namespace

// Has to agree with the names make() compares against; the usage text prints this list.
std::vector<std::string> KeypointSynth::gestures() {
    return {"stand", "jumps",      "squats", "arms",    "lean", "knees",
            "curls", "curls_done", "pulls",  "punches", "walk", "leave"};
}

bool KeypointSynth::make(std::string_view name, const Options& o, engine::KeypointRecording& out) {
    Script s;
    const double len = o.seconds;
    if (name == "stand") {
        s.keys = {{0, standing()}, {len, standing()}};
    } else if (name == "jumps") {
        s = jumps(len, o.period, o.first);
    } else if (name == "squats") {
        s = squats(len, o.period);
    } else if (name == "arms") {
        s = arms(len, o.period);
    } else if (name == "lean") {
        s = lean(len, o.period);
    } else if (name == "knees") {
        s = knees(len, o.period);
    } else if (name == "curls") {
        s = curls(len, o.period, o.first, -1, false);
    } else if (name == "curls_done") {
        // The dumbbell round: 43 lifts, then both arms up for DONE.
        s = curls(len, o.period, o.first, 43, true);
    } else if (name == "pulls") {
        s = pulls(len, o.period);
    } else if (name == "punches") {
        s = punches(len, o.period);
    } else if (name == "walk") {
        s.keys = {{0, standing()}, {len, standing()}};
        const float from = o.place.centreX;
        // Captured by value because the function is called in the picture loop, after this block's
        // `from` is gone. One sine wave fills len: from 0.5 the centre reaches 0.75 at a quarter
        // and 0.25 at three quarters.
        s.drift = [from, len](double t) {
            return from + 0.25f * static_cast<float>(std::sin(t / len * 6.2831853));
        };
    } else if (name == "leave") {
        s.keys = {{0, standing()}, {len, standing()}};
        s.away.push_back({len / 3.0, 2.0 * len / 3.0});
        s.events.push_back({len / 3.0, "gone", 0});
        s.events.push_back({2.0 * len / 3.0, "back", 0});
    } else {
        // `out` has not been touched yet, so an unknown name leaves the caller's recording as it
        // was.
        return false;
    }

    out = engine::KeypointRecording{};
    out.comments.push_back(std::string("stick figure: ") + std::string(name) +
                           ", made by ft-keypointgen");
    // With events the recording runs on to the last key, so that a script longer than len is not
    // cut off before its last event.
    double seconds = s.events.empty() ? len : std::max(len, s.keys.back().at);
    Random rnd(o.seed);
    const int count = static_cast<int>(std::floor(seconds * o.fps));
    for (int i = 0; i < count; ++i) {
        const double t = o.start + i / o.fps;
        // Script time, from 0, for keys, drift and absences; only the timestamp carries the start.
        // Both are worked out from i, so rounding does not add up over a long recording.
        const double local = i / o.fps;
        engine::BodyFrame f;
        f.timestamp = t;
        f.aspect = o.place.aspect;
        bool away = false;
        // Half-open: the picture at `from` is already without the figure, the one at `to` has it
        // again.
        for (auto [from, to] : s.away) away = away || (local >= from && local < to);
        if (!away) {
            FigurePlace place = o.place;
            if (s.drift) place.centreX = s.drift(local);
            engine::BodyPose p = StickFigure::pose(poseAt(s.keys, local), place);
            for (engine::BodyKeypoint& k : p.points) {
                // Each point takes nine draws, four per coordinate and one for dropout, whatever
                // the settings. Changing noise or dropout thus leaves the random sequence for a
                // seed in step.
                k.x = std::clamp(k.x + rnd.shake(o.noise), 0.0f, 1.0f);
                k.y = std::clamp(k.y + rnd.shake(o.noise), 0.0f, 1.0f);
                // An unseen point keeps its shaken position; only the low confidence tells it
                // apart.
                if (rnd.unit() < o.dropout) k.confidence = 0.1f;
            }
            f.people[static_cast<std::size_t>(f.count++)] = p;
        }
        if (o.bystander) {
            // Someone at the side waves both arms up and down all the while.
            FigurePlace side = o.place;
            side.centreX = 0.9f;
            side.height = 0.8f * o.place.height;
            const float wave = 0.5f + 0.5f * static_cast<float>(std::sin(local * 5.0));
            // Added after the figure, so the bystander is second, but first in pictures the figure
            // is away from. It gets no shake or dropout and draws no random numbers, so switching
            // it on leaves the figure's points unchanged.
            f.people[static_cast<std::size_t>(f.count++)] =
                StickFigure::pose(FigurePose::blend(standing(), armsUp(), wave), side, 0.8f);
        }
        out.frames.push_back(f);
    }
    for (engine::KeypointEvent e : s.events) {
        e.seconds += o.start;
        out.events.push_back(e);
    }
    return true;
}
