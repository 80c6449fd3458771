#include "games/rope_skipping/RopeJumpRecogniser.hpp"

bool RopeJumpRecogniser::feed(const engine::BodySample& sample) {
    return m_jumps.feed(sample).jumped;
}
