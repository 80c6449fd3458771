#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/OneEuroFilter.hpp"

namespace {

TEST(OneEuroFilter, StartsAtTheFirstValueAndIgnoresASampleNotLaterThanTheLast) {
    engine::OneEuroFilter f;
    EXPECT_EQ(f.filter(0.4, 1.0), 0.4);
    EXPECT_EQ(f.filter(0.9, 1.0), 0.4);
    EXPECT_EQ(f.filter(0.9, 0.5), 0.4);
    EXPECT_GT(f.filter(0.9, 1.1), 0.4);
    f.reset();
    EXPECT_EQ(f.filter(0.1, 0.2), 0.1);
}

// The lag behind a steady ramp: the faster the value moves, the smaller the part of its
// movement the filter is behind by, which is what keeps a quick punch quick.
TEST(OneEuroFilter, LagsLessTheFasterTheValueMoves) {
    auto lagFraction = [](double speed) {
        engine::OneEuroFilter f;
        double out = 0;
        for (int i = 0; i <= 30; ++i) out = f.filter(speed * i / 30.0, i / 30.0);
        return (speed - out) / speed;
    };
    EXPECT_GT(lagFraction(0.05), 2.0 * lagFraction(2.0));
    EXPECT_LT(lagFraction(2.0), 0.1);
}

}  // namespace
