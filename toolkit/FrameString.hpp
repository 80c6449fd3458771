#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Object.hpp"
#include "engine/core/PoolAllocator.hpp"

/// A text that lives until the end of the current frame: it is handed to the autorelease
/// pool at creation, so a `const char*` into it may be passed on for immediate use
/// (creating a sprite, loading a texture) without the caller owning anything. The object
/// and its text come from the engine's block allocator: paths built on every tap cost no
/// heap allocation.
class FrameString : public engine::Object {
public:
    /// The returned object is already autoreleased.
    static FrameString* create(std::string_view text);
    /// The parts one after the other; already autoreleased.
    static FrameString* concat(std::initializer_list<std::string_view> parts);

    [[nodiscard]] const char* c_str() const { return m_text.c_str(); }
    [[nodiscard]] std::string_view str() const { return m_text; }

private:
    FrameString() = default;

    engine::PoolString m_text;
};
