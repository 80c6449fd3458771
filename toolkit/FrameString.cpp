/*
 * Joins text parts into one autoreleased object, summing their lengths first so that the buffer is
 * reserved once before the appending.
 */
#include "toolkit/FrameString.hpp"

FrameString* FrameString::create(std::string_view text) { return concat({text}); }

FrameString* FrameString::concat(std::initializer_list<std::string_view> parts) {
    auto* s = new FrameString();
    std::size_t length = 0;
    for (std::string_view p : parts) length += p.size();
    s->m_text.reserve(length);
    for (std::string_view p : parts) s->m_text.append(p);
    s->autorelease();
    return s;
}
