#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/FramePacer.hpp"

namespace {

constexpr double kStep = 1000.0 / 60.0;

// The same small jitter on every run: a display's timestamps wander by a few tenths of a
// millisecond around its rhythm (rounding of the clock, the compositor's own timing).
class Jitter {
public:
    explicit Jitter(double amplitudeMs) : m_amplitude(amplitudeMs) {}
    double next() {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double unit = static_cast<double>(m_state >> 11) / static_cast<double>(1ULL << 53);
        return (2.0 * unit - 1.0) * m_amplitude;
    }

private:
    double m_amplitude;
    std::uint64_t m_state = 12345;
};

// Steps of `frames` frames of a display at `hz`, its timestamps jittered by up to
// `jitterMs` and read from a clock that counts in `clockMs`, starting from an odd clock
// reading; the first frame is left out (it always runs one step).
std::vector<int> stepsAt(double hz, int frames, double jitterMs = 0.0, double clockMs = 0.0) {
    engine::FramePacer pacer(kStep);
    Jitter jitter(jitterMs);
    const double start = 1234.567;
    const auto read = [clockMs](double t) {
        return clockMs > 0 ? std::floor(t / clockMs) * clockMs : t;
    };
    (void)pacer.advance(read(start));
    std::vector<int> steps;
    for (int i = 1; i <= frames; ++i) {
        steps.push_back(pacer.advance(read(start + i * 1000.0 / hz + jitter.next())));
    }
    return steps;
}

int total(const std::vector<int>& steps) { return std::accumulate(steps.begin(), steps.end(), 0); }

}  // namespace

TEST(FramePacer, ADisplayNearTheStepRateRunsExactlyOneStepEveryFrame) {
    struct Case {
        const char* name;
        double hz;
        double jitterMs;
        double clockMs;
    };
    // 100 s each: long enough for 59.9 Hz to fall a whole step behind real time many times.
    const Case cases[] = {
        {"60 Hz", 60.0, 0.0, 0.0},
        {"60 Hz jittered", 60.0, 0.3, 0.0},
        {"59.9 Hz jittered", 59.9, 0.3, 0.0},
        {"60.1 Hz jittered", 60.1, 0.3, 0.0},
        {"59.94 Hz on a clock of 0.1 ms", 59.94, 0.05, 0.1},
        {"60 Hz on a clock of whole milliseconds", 60.0, 0.0, 1.0},
        {"60.1 Hz on a clock of whole milliseconds", 60.1, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        const std::vector<int> steps = stepsAt(c.hz, 6000, c.jitterMs, c.clockMs);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            ASSERT_EQ(steps[i], 1) << c.name << ", frame " << i + 1;
        }
    }
}

TEST(FramePacer, A120HzDisplayAlternatesBetweenAStepAndNone) {
    for (const double jitter : {0.0, 0.3}) {
        const std::vector<int> steps = stepsAt(120.0, 2400, jitter);
        for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
            ASSERT_EQ(steps[i] + steps[i + 1], 1) << "jitter " << jitter << ", frame " << i + 1;
        }
    }
}

TEST(FramePacer, FastOrUnevenDisplaysKeepRealTimeWithoutDoubleSteps) {
    struct Case {
        double hz;
        int maxSteps;  // most steps a frame may run
    };
    // 144 Hz and 75 Hz show some game frames twice (there are fewer of them); none runs
    // two at once. Slower displays run one or two, as their time asks.
    const Case cases[] = {{144.0, 1}, {100.0, 1}, {75.0, 1}, {50.0, 2}, {45.0, 2}};
    for (const Case& c : cases) {
        const int frames = static_cast<int>(c.hz * 20);
        const std::vector<int> steps = stepsAt(c.hz, frames, 0.15);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            ASSERT_LE(steps[i], c.maxSteps) << c.hz << " Hz, frame " << i + 1;
        }
        // Twenty seconds of game time, give or take a step.
        EXPECT_NEAR(total(steps), 1200, 1) << c.hz << " Hz";
    }
}

TEST(FramePacer, ALateFrameCatchesUpAndTheFramesAfterItStepOnce) {
    struct Case {
        std::string name;
        double lateByMs;  // how much later than its turn the frame comes
        int catchUp;      // the late frame's steps
    };
    const Case cases[] = {
        {"one frame missed", kStep, 2},
        {"two frames missed", 2 * kStep, 3},
        {"half a frame late, then back in rhythm", 0.5 * kStep, 1},
        {"a frame and a half", 1.5 * kStep, 2},
        {"a hiccup of 40 ms", 40.0, 3},
    };
    for (const Case& c : cases) {
        engine::FramePacer pacer(kStep);
        Jitter jitter(0.3);
        double t = 500.0;
        (void)pacer.advance(t);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(pacer.advance(t += kStep), 1) << c.name;
        // Late; the display's rhythm then goes on from the late frame's time or from its
        // own grid, whichever the late frame lands on.
        t += kStep + c.lateByMs;
        EXPECT_EQ(pacer.advance(t), c.catchUp) << c.name;
        int ran = c.catchUp;
        std::vector<int> after;
        for (int i = 0; i < 600; ++i) {
            const int s = pacer.advance(t + (i + 1) * kStep + jitter.next());
            after.push_back(s);
            ran += s;
        }
        // A frame and a half late: the next frame takes the half step it still owes (or
        // not), and from then on one a frame.
        for (std::size_t i = 1; i < after.size(); ++i)
            ASSERT_EQ(after[i], 1) << c.name << ", frame " << i;
        EXPECT_LE(after[0], 2) << c.name;
        // No game time lost or invented beyond what the slack lets through.
        const double owed = (c.lateByMs + 600 * kStep) / kStep;
        EXPECT_NEAR(ran, owed + 1, 1.0) << c.name;
    }
}

TEST(FramePacer, CatchingUpStopsAtTheCapAndLetsTheRestGo) {
    engine::FramePacer pacer(kStep, 4);
    double t = 0.0;
    (void)pacer.advance(t);
    EXPECT_EQ(pacer.advance(t += 150.0), 4);  // nine steps owed
    // The rest is not run on the next frames either.
    for (int i = 0; i < 60; ++i) ASSERT_EQ(pacer.advance(t += kStep), 1) << "frame " << i;
}

TEST(FramePacer, APageBackFromHidingRunsOneStepAndGoesOnFromThere) {
    for (const double hiddenMs : {300.0, 5000.0, 3.6e6}) {
        engine::FramePacer pacer(kStep);
        double t = 1.0e5;
        (void)pacer.advance(t);
        for (int i = 0; i < 30; ++i) (void)pacer.advance(t += kStep);
        EXPECT_EQ(pacer.advance(t += hiddenMs), 1) << hiddenMs;
        for (int i = 0; i < 120; ++i) ASSERT_EQ(pacer.advance(t += kStep), 1) << hiddenMs;
    }
}

TEST(FramePacer, TheFirstFrameRunsAStepAndACopyDecidesAsTheOriginal) {
    engine::FramePacer pacer(kStep);
    EXPECT_EQ(pacer.advance(42.0), 1);
    Jitter jitter(3.0);
    double t = 42.0;
    for (int i = 0; i < 50; ++i) (void)pacer.advance(t += kStep * 0.7 + jitter.next());
    engine::FramePacer copy = pacer;
    for (int i = 0; i < 500; ++i) {
        t += kStep * (i % 7 == 0 ? 2.3 : 0.9) + jitter.next();
        ASSERT_EQ(copy.advance(t), pacer.advance(t)) << "frame " << i;
    }
    // Timestamps that stand still or go back run nothing and break nothing.
    EXPECT_EQ(pacer.advance(t - 5.0), 0);
    EXPECT_GE(pacer.owedMs(), -kStep);
    EXPECT_LE(pacer.owedMs(), kStep);
}
