/*
 * Converts text between UTF-8 and UTF-16 and compares the exact code units. Well-formed text is
 * checked in both directions, while malformed text is checked from each side for its replacement
 * characters.
 */
#include <gtest/gtest.h>

#include "shell/bridge/jni/JniText.hpp"

namespace {

TEST(JniTextTest, ConvertsBetweenUtf8AndUtf16) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // The last case is built with explicit lengths, because a string made from the bare literal
    // would end at the embedded zero.
    const Case cases[] = {
        {"", u""},
        {"StartScene", u"StartScene"},
        {"gr\xC3\xBC\xC3\x9F", u"gr\u00FC\u00DF"},
        {"\xE2\x82\xAC 5", u"\u20AC 5"},
        {"\xF0\x9F\x8F\x83", u"\U0001F3C3"},  // beyond the BMP: a surrogate pair
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(JniText::toUtf16(c.utf8), c.utf16);
        EXPECT_EQ(JniText::toUtf8(c.utf16), c.utf8);
    }
}

TEST(JniTextTest, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // "a\xFF" is split from "b" because b is a hex digit and would join the escape. Each bad
    // sequence yields a single U+FFFD, even the four-byte one.
    const Case cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xC3", u"\uFFFD"},              // cut short
        {"\xC0\xAF", u"\uFFFD"},          // overlong
        {"\xED\xA0\x80", u"\uFFFD"},      // a surrogate written as UTF-8
        {"\xF4\x90\x80\x80", u"\uFFFD"},  // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(JniText::toUtf16(c.utf8), c.utf16);
    }
    // A lone high or low surrogate becomes U+FFFD, which is EF BF BD in UTF-8, and the x after it
    // survives.
    EXPECT_EQ(JniText::toUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
    EXPECT_EQ(JniText::toUtf8(u"\xDC00x"), "\xEF\xBF\xBDx");
}

}  // namespace
