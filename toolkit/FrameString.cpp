/*
 * Builds a string object whose sole reference belongs to the autorelease pool.
 */
#include "toolkit/FrameString.hpp"

FrameString* FrameString::create(std::string text) {
    auto* s = new FrameString(std::move(text));
    s->autorelease();
    return s;
}
