/*
 * Feeds property list text to the parser and checks the value tree that comes back, or that none
 * does. Broken input is reported through a result that tests false, so the rejection cases need
 * nothing more than that test. The accepted document is read through typed accessors, and its
 * array through the variant underneath.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/PlistParser.hpp"

namespace {

// Opens the tag depth times and then closes it as often: "array" with 2 gives
// <plist><array><array></array></array></plist>. The plist element is not part of the count.
std::string nested(const char* tag, int depth) {
    std::string text = "<plist>";
    for (int i = 0; i < depth; ++i) text += std::string("<") + tag + ">";
    for (int i = 0; i < depth; ++i) text += std::string("</") + tag + ">";
    return text + "</plist>";
}

TEST(PlistParser, BrokenTextIsNoValue) {
    const char* broken[] = {
        "<dict></>",                // a tag with no name
        "<dict></>\n<key>a</key>",  // the same with text after it
        "</>",
        "<plist><dict><key>x</key></plist>",                  // a key without its value
        "<plist><dict><string>x</string></dict></plist>",     // a value without its key
        "<plist><dict><key>x</key><string>y</dict></plist>",  // unclosed value
        "<plist><array><frame/></array></plist>",             // an element that is no value
        "<plist>",
        "",
        "no markup at all",
    };
    // The text is streamed into the failure message because the loop gives no other hint of which
    // entry was accepted.
    for (const char* text : broken) EXPECT_FALSE(engine::PlistParser::parse(text)) << text;
}

TEST(PlistParser, NestingIsBoundedAndADeepFileIsBroken) {
    // 64 levels inside the plist element is the deepest nesting accepted, and 65 the first
    // refused.
    EXPECT_TRUE(engine::PlistParser::parse(nested("array", 64)));
    EXPECT_FALSE(engine::PlistParser::parse(nested("array", 65)));
    // Deep enough to overflow the stack of a parser that recurses without a bound.
    EXPECT_FALSE(engine::PlistParser::parse(nested("array", 200000)));
    // Each inner dict also stands where a key is due, so this text breaks the pairing rule as well
    // as the depth limit.
    EXPECT_FALSE(engine::PlistParser::parse(nested("dict", 200000)));
}

TEST(PlistParser, ValuesOfEveryKind) {
    auto root = engine::PlistParser::parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <!-- a comment between entries -->
  <key>s</key><string>a &lt;b&gt; &amp; c</string>
  <key>blank</key><string>  </string>
  <key>empty</key><string/>
  <key>n</key><integer>-12</integer>
  <key>r</key><real>2.5</real>
  <key>t</key><true/>
  <key>f</key><false/>
  <key>a</key><array><integer>1</integer><string>two</string></array>
</dict></plist>)");
    // Fatal on failure, because the lines below dereference the root.
    ASSERT_TRUE(root);
    EXPECT_EQ(*root->get("s")->string(), "a <b> & c");
    // Blanks inside a string element are content and survive, unlike the line breaks and indents
    // between entries.
    EXPECT_EQ(*root->get("blank")->string(), "  ");
    EXPECT_EQ(*root->get("empty")->string(), "");
    // Integers and reals share one accessor. Both -12 and 2.5 are exact in binary, so plain
    // equality works.
    EXPECT_EQ(root->get("n")->number(), -12.0);
    EXPECT_EQ(root->get("r")->number(), 2.5);
    EXPECT_TRUE(root->get("t")->boolean());
    EXPECT_FALSE(root->get("f")->boolean());
    // get_if yields null if the variant holds another kind, hence the check before use. The result
    // points to a shared pointer, so reaching the array takes two dereferences.
    const auto* items =
        std::get_if<std::shared_ptr<engine::PlistValue::Array>>(&root->get("a")->value);
    ASSERT_TRUE(items);
    ASSERT_EQ((*items)->size(), 2u);
    EXPECT_EQ(*(**items)[1].string(), "two");
}

}  // namespace
