/*
 * Copies the text word by word, choosing a space or a line break before each word, so runs of
 * spaces shrink to one and those at line ends vanish.
 */
#include "desktop/TextWrap.hpp"

#include <algorithm>

std::string wrapped(const std::string& text, std::size_t columns) {
    std::string out;
    out.reserve(text.size());
    std::size_t lineStart = 0;  // in `out`
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            out += '\n';
            lineStart = out.size();
            ++i;
            continue;
        }
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(text.find_first_of(" \n", i), text.size());
        const std::size_t word = end - i;
        const bool lineEmpty = out.size() == lineStart;
        if (!lineEmpty) {
            // The 1 is the joining space: "hello world" needs 5 + 1 + 5 = 11 columns, so it breaks
            // at 10.
            if (out.size() - lineStart + 1 + word > columns) {
                out += '\n';
                lineStart = out.size();
            } else {
                out += ' ';
            }
        }
        out.append(text, i, word);
        i = end;
    }
    return out;
}
