#pragma once

#include <cstddef>
#include <string>

/// `text` with its spaces turned into line breaks where a line would grow past `columns`
/// characters; a word longer than a line keeps a line of its own, unbroken. Line breaks
/// already in the text stay.
[[nodiscard]] std::string wrapped(const std::string& text, std::size_t columns);

/// The width the runner's message boxes wrap at: about half a small laptop screen.
inline constexpr std::size_t kMessageBoxColumns = 64;
