#pragma once

#include <string>

#include "engine/core/Object.hpp"

/// A text that lives until the end of the current frame: it is handed to the autorelease
/// pool at creation, so a `const char*` into it may be passed on for immediate use
/// (creating a sprite, loading a texture) without the caller owning anything.
class FrameString : public engine::Object {
public:
    /// The returned object is already autoreleased.
    static FrameString* create(std::string text);

    [[nodiscard]] const char* c_str() const { return m_text.c_str(); }
    [[nodiscard]] const std::string& str() const { return m_text; }

private:
    explicit FrameString(std::string text) : m_text(std::move(text)) {}

    std::string m_text;
};
