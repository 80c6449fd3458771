#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

/// a + b held at the limits of int instead of wrapping: for counters and totals kept in
/// the store, where a wrapped value would turn a full total into a negative one.
[[nodiscard]] constexpr int addSaturated(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace engine
