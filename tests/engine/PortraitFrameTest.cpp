#include <gtest/gtest.h>

#include "engine/core/PortraitFrame.hpp"

namespace {

struct FrameCase {
    engine::Size window;
    engine::Size frame;
};

TEST(PortraitFrame, UprightWindowsKeepTheirSizeAndWideOnesGetAnUprightFrameAsTallAsThemselves) {
    const FrameCase cases[] = {
        {{480, 800}, {480, 800}},      // the phone: its own frame
        {{768, 1024}, {768, 1024}},    // a tablet held upright: exactly 3:4 stays
        {{1080, 2340}, {1080, 2340}},  // taller than any: left to the window
        {{900, 1000}, {750, 1000}},    // upright but wider than 3:4
        {{1000, 1000}, {600, 1000}},   // square counts as landscape
        {{1920, 1080}, {648, 1080}},   // landscape: the phone's 3:5
        {{1366, 768}, {461, 768}},     // rounded to whole pixels
        {{4000, 1}, {1, 1}},           // never a zero side
    };
    for (const FrameCase& c : cases) {
        const engine::Size got = engine::portraitFrameFor(c.window);
        EXPECT_EQ(got.width, c.frame.width) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(got.height, c.frame.height) << c.window.width << "x" << c.window.height;
    }
}

}  // namespace
