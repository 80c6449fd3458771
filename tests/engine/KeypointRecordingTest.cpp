/*
 * Feeds small recordings, built as text in memory, to the parser and checks what comes back. One
 * test takes a valid recording through parse, write and a second parse, so the reader and the
 * writer must agree on the format. The other gives broken texts and expects a refusal that names
 * the line at fault. Both build their people with the same helper, whose values are simple enough
 * to work out by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/KeypointRecording.hpp"

namespace {

// Each point is an x, y and confidence triple with x growing by 0.01, so point 2 of person(0.3f)
// has x 0.1 + 0.3 + 0.02 = 0.42. The leading space lets the result follow a time or a "|"
// directly.
std::string person(float dx) {
    std::string s;
    for (int i = 0; i < engine::kBodyPartCount; ++i) {
        s += " " + std::to_string(0.1f + dx + 0.01f * static_cast<float>(i)) + " 0.5 0.9";
    }
    return s;
}

TEST(KeypointRecording, ReadsFramesPeopleAndEventsAndWritesThemBack) {
    const std::string text = "ftkp 1\n# a jump\ne 0.5 jump\ne 0.7 punch 2\nf 0.0\nf 0.0333" +
                             person(0) + "\r\na 1.7777778\nf 0.0667" + person(0) + " |" +
                             person(0.3f) + "\n";
    engine::KeypointRecording r;
    std::string error;
    ASSERT_TRUE(engine::KeypointRecording::parse(text, r, error)) << error;
    ASSERT_EQ(r.frames.size(), 3u);
    EXPECT_EQ(r.frames[0].count, 0);
    EXPECT_EQ(r.frames[1].count, 1);
    EXPECT_EQ(r.frames[2].count, 2);
    // The "a" line comes after this frame and holds only for frames below it, so this one keeps
    // the default 4:3.
    EXPECT_FLOAT_EQ(r.frames[1].aspect, 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(r.frames[2].aspect, 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(r.frames[2].people[1].points[2].x, 0.42f);
    EXPECT_FLOAT_EQ(r.frames[2].people[1].points[2].confidence, 0.9f);
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[1].name, "punch");
    EXPECT_EQ(r.events[1].value, 2.0);
    EXPECT_EQ(r.comments, std::vector<std::string>{"a jump"});

    engine::KeypointRecording again;
    ASSERT_TRUE(engine::KeypointRecording::parse(r.write(), again, error)) << error;
    // Texts are compared because written coordinates may be rounded: a second write must change
    // nothing more.
    EXPECT_EQ(again.write(), r.write());
    EXPECT_EQ(again.frames.size(), 3u);
    EXPECT_NEAR(again.frames[1].timestamp, 0.0333, 1e-9);
    EXPECT_EQ(again.frames[2].aspect, r.frames[2].aspect);
    EXPECT_NEAR(again.frames[2].people[0].points[12].x, 0.22f, 1e-3);
}

TEST(KeypointRecording, SaysWhichLineIsWrong) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "line 1: empty"},
        {"ftkp 2\n", "line 1: not a keypoint recording"},
        {"ftkp 1\nf\n", "line 2: no time"},
        {"ftkp 1\nf nan\n", "line 2: no time"},
        {"ftkp 1\nx 0.1\n", "line 2: unknown line kind"},
        {"ftkp 1\ne 0.1\n", "line 2: an event without a name"},
        {"ftkp 1\ne 0.1 jump high\n", "line 2: an event's value"},
        {"ftkp 1\nf 0.1 0.5 0.5\n", "line 2: a person is not 39 numbers"},
        {"ftkp 1\nf 0.1" + person(0) + " 0.5 |" + person(0) + "\n",
         "line 2: a person is not 39 numbers"},
        {"ftkp 1\nf 0.1" + person(0) + person(0) + "\n", "line 2: a person is not 39 numbers"},
        {"ftkp 1\nf 0.1" + person(0) + " |" + person(0) + " |" + person(0) + " |" + person(0) +
             " |" + person(0) + "\n",
         "line 2: more than 4 people"},
        {"ftkp 1\nf 0.1" + person(0).replace(1, 1, "x") + "\n", "line 2: not a number"},
        {"ftkp 1\nf 0.2\nf 0.2\n", "line 3: a frame not after"},
        {"ftkp 1\na -1\n", "line 2: a picture's proportions not above 0"},
        {"ftkp 1\na\n", "line 2: no proportions"},
    };
    for (const Case& c : cases) {
        engine::KeypointRecording r;
        std::string error;
        EXPECT_FALSE(engine::KeypointRecording::parse(c.text, r, error)) << c.text;
        // rfind from position 0 matches only at the start, so a message may go on after the
        // expected words.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error << " for " << c.text;
    }
}

}  // namespace
