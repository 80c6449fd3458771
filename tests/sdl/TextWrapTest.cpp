/*
 * Wraps text by column count and compares the result, first against a table of small inputs with
 * exact answers, then by measuring the lines of a full-length message against the message box
 * width.
 */
#include <gtest/gtest.h>

#include "desktop/TextWrap.hpp"

namespace {

TEST(TextWrap, BreaksAtSpacesBeforeALineRunsPastItsWidthAndKeepsLongWordsWhole) {
    struct Case {
        const char* text;
        std::size_t columns;
        const char* lines;
    };
    // In "one two three", "one two" takes 7 columns and adding " three" would make 13, so widths 7
    // and 8 both break at the same space.
    const Case cases[] = {
        {"short", 10, "short"},
        {"one two three", 7, "one two\nthree"},
        {"one two three", 8, "one two\nthree"},
        {"aa bb", 5, "aa bb"},  // exactly the width fits
        {"a /a/very/long/folder/name b", 6, "a\n/a/very/long/folder/name\nb"},
        {"kept\nbreak and more", 8, "kept\nbreak\nand more"},
        {"  spaces   squeezed  ", 40, "spaces squeezed"},
        {"", 5, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapped(c.text, c.columns), c.lines) << c.text;
}

TEST(TextWrap, TheUnwritableFolderMessageFitsTheBoxOnEveryLine) {
    const std::string message =
        "Progress cannot be saved in /home/someone/.local/share/FitnessTrail, so it will not "
        "be kept after the game closes. (--data-dir DIR picks another folder.)";
    const std::string out = wrapped(message, kMessageBoxColumns);
    std::size_t start = 0;
    int lines = 0;
    // On the last line find returns npos, which min turns into out.size(), and start then becomes
    // size + 1, which ends the loop.
    while (start <= out.size()) {
        const std::size_t end = std::min(out.find('\n', start), out.size());
        EXPECT_LE(end - start, kMessageBoxColumns) << out.substr(start, end - start);
        ++lines;
        start = end + 1;
    }
    EXPECT_GE(lines, 3);
}

}  // namespace
