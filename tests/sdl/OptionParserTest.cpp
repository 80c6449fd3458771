/*
 * Feeds argument lists to the command-line parser and checks the options or the error that comes
 * back. Good lists pin the defaults, both ways of giving a value and the largest size. Bad lists
 * must each fail with a single line that tells the user what to change. The usage text is searched
 * separately, so an option added to the parser has to be added to that list by hand.
 */
#include <gtest/gtest.h>

#include "desktop/OptionParser.hpp"

TEST(OptionParser, DefaultsAndEveryOption) {
    auto d = OptionParser::parse({});
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.options.widthPx, 480);
    EXPECT_EQ(d.options.heightPx, 800);
    EXPECT_EQ(d.options.device, EmulatedDevice::Android);
    EXPECT_FALSE(d.options.headless || d.options.fullscreen || d.options.mute || d.options.help);
    // These are optionals, so "not given" stays distinct from a given value.
    EXPECT_FALSE(d.options.dataDir || d.options.resources || d.options.script || d.options.frames ||
                 d.options.seed);

    // Mixes "--name value" with "--name=value", so both spellings are covered in one parse.
    auto r = OptionParser::parse({"--size", "768x1024", "--device=iphone-retina", "--data-dir",
                                  "/tmp/d", "--resources=/r", "--headless", "--frames", "120",
                                  "--script", "s.txt", "--seed=42", "--mute"});
    ASSERT_TRUE(r.ok()) << r.error;
    const RunnerOptions& o = r.options;
    EXPECT_EQ(o.widthPx, 768);
    EXPECT_EQ(o.heightPx, 1024);
    EXPECT_EQ(o.device, EmulatedDevice::IPhoneRetina);
    EXPECT_EQ(*o.dataDir, "/tmp/d");
    EXPECT_EQ(*o.resources, "/r");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.frames, 120u);
    EXPECT_EQ(*o.script, "s.txt");
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_TRUE(o.mute);

    // This is the upper edge: 7680x4320 passes, and the bad cases below refuse 7681x4320, one
    // pixel wider.
    EXPECT_EQ(OptionParser::parse({"--size", "7680x4320"}).options.widthPx, 7680);
    EXPECT_TRUE(OptionParser::parse({"--fullscreen"}).options.fullscreen);
    EXPECT_TRUE(OptionParser::parse({"--help"}).options.help);
    EXPECT_EQ(OptionParser::parse({"--device", "iphone"}).options.device, EmulatedDevice::IPhone);
    // Seed 0 is a real seed. Reading the optional shows it is set, where a test for non-zero would
    // take it as not given.
    EXPECT_EQ(*OptionParser::parse({"--seed", "0"}).options.seed, 0u);
    EXPECT_EQ(*OptionParser::parse({"--keypoints-file", "k.ftkp"}).options.keypointsFile, "k.ftkp");
    EXPECT_FALSE(OptionParser::parse({"--keypoints-file"}).ok());
}

TEST(OptionParser, BadOptionsNameTheOffender) {
    struct Case {
        std::vector<std::string> args;
        const char* mustMention;
    };
    // The text to find is usually the option at fault, but for the ipad it is the option to use in
    // its place. The last case gives a frame count, so that only the clash with fullscreen is left
    // to refuse.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
        {{"--size"}, "--size"},
        {{"--size", "480"}, "--size"},
        {{"--size", "0x800"}, "--size"},
        {{"--size", "480x-800"}, "--size"},
        {{"--size", "480x800x2"}, "--size"},
        {{"--size", "99999x800"}, "--size"},
        {{"--size", "16384x16384"}, "--size"},  // would not fit in memory
        {{"--size", "7681x4320"}, "--size"},
        {{"--device", "nokia"}, "--device"},
        {{"--device", "ipad"}, "--size 768x1024"},  // lays the canvas out twice too big
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-5"}, "--frames"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--seed"}, "--seed"},
        {{"--script="}, "--script"},
        {{"--mute=yes"}, "--mute"},
        {{"--headless"}, "--headless"},  // would never stop
        {{"--headless", "--fullscreen", "--frames", "1"}, "--fullscreen"},
    };
    for (const Case& c : cases) {
        auto r = OptionParser::parse(c.args);
        EXPECT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.mustMention), std::string::npos) << r.error;
        // A line break inside the message would fail here even when the option is named.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
    }
}

TEST(OptionParser, UsageListsEveryOption) {
    const std::string u = OptionParser::usage("fitness-trail");
    // The last three entries are not options but a default size, a device name and a script
    // command, which the usage has to show too.
    for (const char* opt :
         {"--help", "--size", "--device", "--data-dir", "--resources", "--headless", "--frames",
          "--script", "--seed", "--fullscreen", "--mute", "--keypoints-file", "480x800",
          "iphone-retina", "keypoints FILE"}) {
        EXPECT_NE(u.find(opt), std::string::npos) << opt;
    }
}
