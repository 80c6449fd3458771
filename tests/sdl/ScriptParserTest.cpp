/*
 * Runs small scripts through the parser and checks the commands, or the error, that come out. A
 * script holds one command per line, led by the frame it runs at, and frames must not decrease
 * from line to line. Success gives a list of commands that each remember their source line;
 * failure gives a line number, a reason and no commands at all. A drag is the one command here
 * that becomes several, which are merged by frame with the lines around it. The limits on frames,
 * line length and message length are tested at their edges.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "desktop/ScriptParser.hpp"

using Kind = ScriptCommand::Kind;

TEST(ScriptParser, ReadsEveryCommand) {
    // The sample also varies the layout: leading blanks, a tab, trailing spaces, a carriage return
    // and an indented comment must not change what is read.
    const auto r = ScriptParser::parse(
        "# a comment\n"
        "\n"
        "0 tap 160 266.5\n"
        "  3\tdown 10 20  \n"
        "3 move -5 1e2\n"
        "4 up 10 20\r\n"
        "5 key back\n"
        "5 key menu\n"
        "6 tilt 0.5 -0.25 -0.8\n"
        "7 background\n"
        "8 foreground\n"
        "9 surface-lost\n"
        "10 tap-image iphone/FTGames/UICommon/next1.png\n"
        "10 tap-image next1.png 3\n"
        "11 screenshot out dir/shot one.png\n"
        "12 dump state.json\n"
        "   # indented comment\n"
        "13 quit\n"
        "14 press left\n"
        "14 press down\n"
        "15 release right\n"
        "15 release up\n"
        "16 keypoints camera run/jumps.ftkp\n");
    ASSERT_TRUE(r.ok()) << r.message("s");
    ASSERT_EQ(r.commands.size(), 20u);
    EXPECT_EQ(r.commands[19].kind, Kind::Keypoints);
    EXPECT_EQ(r.commands[19].text, "camera run/jumps.ftkp");
    const auto& c = r.commands;
    EXPECT_EQ(c[0].kind, Kind::Tap);
    EXPECT_EQ(c[0].frame, 0u);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_FLOAT_EQ(c[0].x, 160.0f);
    EXPECT_FLOAT_EQ(c[0].y, 266.5f);
    EXPECT_EQ(c[1].kind, Kind::Down);
    EXPECT_EQ(c[1].frame, 3u);
    EXPECT_EQ(c[2].kind, Kind::Move);
    EXPECT_FLOAT_EQ(c[2].x, -5.0f);
    // Exponents are accepted: 1e2 is 100.
    EXPECT_FLOAT_EQ(c[2].y, 100.0f);
    EXPECT_EQ(c[3].kind, Kind::Up);
    EXPECT_EQ(c[4].kind, Kind::KeyBack);
    EXPECT_EQ(c[5].kind, Kind::KeyMenu);
    EXPECT_EQ(c[6].kind, Kind::Tilt);
    EXPECT_FLOAT_EQ(c[6].z, -0.8f);
    EXPECT_EQ(c[7].kind, Kind::Background);
    EXPECT_EQ(c[8].kind, Kind::Foreground);
    EXPECT_EQ(c[9].kind, Kind::SurfaceLost);
    EXPECT_EQ(c[10].kind, Kind::TapImage);
    EXPECT_EQ(c[10].text, "iphone/FTGames/UICommon/next1.png");
    // Without a number the index is 1, the first match, since these indexes count from 1.
    EXPECT_EQ(c[10].index, 1);
    EXPECT_EQ(c[11].index, 3);
    EXPECT_EQ(c[12].kind, Kind::Screenshot);
    // A path runs to the end of the line, so its spaces are kept without quotes.
    EXPECT_EQ(c[12].text, "out dir/shot one.png");
    EXPECT_EQ(c[13].kind, Kind::Dump);
    EXPECT_EQ(c[13].text, "state.json");
    EXPECT_EQ(c[14].kind, Kind::Quit);
    EXPECT_EQ(c[14].line, 18);
    EXPECT_EQ(c[15].kind, Kind::Press);
    // Directions are stored by index: left 0, right 1, up 2, down 3. The four press and release
    // lines cover one each.
    EXPECT_EQ(c[15].index, 0);
    EXPECT_EQ(c[16].index, 3);
    EXPECT_EQ(c[17].kind, Kind::Release);
    EXPECT_EQ(c[17].index, 1);
    EXPECT_EQ(c[18].index, 2);
}

TEST(ScriptParser, DumpSinceTakesTheFirstFrameOfTheLogsAndAPath) {
    const auto r = ScriptParser::parse("7 dump-since 5 out dir/d one.json\n8 dump -\n");
    ASSERT_TRUE(r.ok()) << r.message("s");
    ASSERT_EQ(r.commands.size(), 2u);
    EXPECT_EQ(r.commands[0].kind, ScriptCommand::Kind::Dump);
    // The 7 is the frame the dump runs at, and the 5 is the first frame whose logs it holds.
    EXPECT_EQ(r.commands[0].logsSince, 5u);
    EXPECT_EQ(r.commands[0].text, "out dir/d one.json");
    EXPECT_EQ(r.commands[1].logsSince, 0u) << "a plain dump holds the whole logs";
}

TEST(ScriptParser, BadLinesGiveTheirLineAndReasonAndNoCommands) {
    struct Case {
        const char* script;
        int line;
        const char* reason;
    };
    // Each reason is only a part of the message, enough to tell one refusal from another. Several
    // cases pin less obvious rules: command names are case-sensitive, a screenshot needs a name
    // before its .png, and a drag takes 1 to 3600 whole steps.
    const Case cases[] = {
        {"0 tap 1 2\nx tap 1 2\n", 2, "frame number"},
        {"-1 tap 1 2\n", 1, "frame number"},
        {"5 tap 1 2\n\n4 tap 1 2\n", 3, "must not decrease"},
        {"1\n", 1, "missing command"},
        {"1 jump\n", 1, "unknown command 'jump'"},
        {"1 tap 1\n", 1, "arguments missing"},
        {"1 tap 1 2 3\n", 1, "too many"},
        {"1 tap one 2\n", 1, "'one' is not a number"},
        {"1 tap nan 2\n", 1, "not a number"},
        {"1 tap inf 2\n", 1, "not a number"},
        {"1 tilt 1 2\n", 1, "X Y Z"},
        {"1 key home\n", 1, "'home'"},
        {"1 key\n", 1, "back, menu, enter or tab"},
        {"1 press\n", 1, "left, right, up or down"},
        {"1 press space\n", 1, "'space'"},
        {"1 release left right\n", 1, "too many"},
        {"1 quit now\n", 1, "too many"},
        {"1 tap-image\n", 1, "NAME"},
        {"1 tap-image a.png 0\n", 1, "from 1"},
        {"1 tap-image a.png 2 3\n", 1, "too many"},
        {"1 screenshot\n", 1, "file path"},
        {"1 keypoints\n", 1, "file path"},
        {"1 dump   \n", 1, "file path"},
        {"1 dump-since\n", 1, "FRAME PATH"},
        {"1 dump-since 5\n", 1, "FRAME PATH"},
        {"1 dump-since -5 a.json\n", 1, "not a frame number"},
        {"1 screenshot shot.jpg\n", 1, ".png"},
        {"1 screenshot shot\n", 1, ".png"},
        {"1 screenshot shots/.png\n", 1, ".png"},
        {"1 screenshot a.png.bmp\n", 1, ".png"},
        {"# ok\n1 tap 1 2\n2 tap 1 2\n3 Tap 1 2\n", 4, "unknown command"},
        {"1 drag 1 2 3 4\n", 1, "X0 Y0 X1 Y1 STEPS"},
        {"1 drag 1 2 3 x 5\n", 1, "'x' is not a number"},
        {"1 drag 1 2 3 4 0\n", 1, "from 1"},
        {"1 drag 1 2 3 4 2.5\n", 1, "'2.5'"},
        {"1 drag 1 2 3 4 3601\n", 1, "3600"},
        {"9 drag 1 2 3 4 5\n8 tap 1 2\n", 2, "must not decrease"},
    };
    for (const Case& c : cases) {
        const auto r = ScriptParser::parse(c.script);
        EXPECT_FALSE(r.ok()) << c.script;
        EXPECT_EQ(r.errorLine, c.line) << c.script;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.script << " -> " << r.error;
        // Good lines ahead of the bad one are dropped too, so a faulty script cannot run halfway.
        EXPECT_TRUE(r.commands.empty()) << c.script;
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // message opens with the file name and the line.
        EXPECT_EQ(r.message("s.txt").rfind("s.txt:" + std::to_string(c.line) + ": ", 0), 0u);
    }
}

TEST(ScriptParser, FramesBeyondTheBoundNulsAndHugeWordsAreRefused) {
    using namespace std::string_literals;
    // The bound itself is a valid frame; the first case below goes one past it.
    const std::string last = std::to_string(ScriptParser::kMaxFrame);
    EXPECT_TRUE(ScriptParser::parse(last + " quit\n").ok());
    struct Case {
        std::string script;
        int line;
        const char* reason;
    };
    // 18446744073709551615 is the largest 64-bit value, where adding 1 would wrap to 0. The drag
    // starts on the last valid frame, but its moves and its release would fall after it. The "s"
    // suffix keeps the NUL inside the string; a plain literal would end there and the parser would
    // not see it.
    const Case cases[] = {
        {"0 tap 1 2\n" + std::to_string(ScriptParser::kMaxFrame + 1) + " quit\n", 2, "beyond"},
        {"18446744073709551615 quit\n", 1, "beyond"},
        {"1 screenshot shot\0.png\n"s, 1, "NUL"},
        {"1 dump \0\n"s, 1, "NUL"},
        {"1 tap-image a\0b.png\n"s, 1, "NUL"},
        {last + " drag 1 2 3 4 5\n", 1, "beyond"},
        {"1 tap 1 2\n2 screenshot " + std::string(ScriptParser::kMaxLineBytes, 'a') + ".png\n", 2,
         "longer than 8192 bytes"},
    };
    // A line of the longest length still reads, whatever its path.
    const std::string longest = "1 screenshot ";
    // With a bound of 8192 this is 13 bytes of command, 8175 of name and 4 of extension, exactly
    // the bound. The line ending does not count towards it.
    EXPECT_TRUE(ScriptParser::parse(
                    longest + std::string(ScriptParser::kMaxLineBytes - longest.size() - 4, 'a') +
                    ".png\r\n")
                    .ok());
    for (const Case& c : cases) {
        const auto r = ScriptParser::parse(c.script);
        EXPECT_FALSE(r.ok()) << c.script;
        EXPECT_EQ(r.errorLine, c.line) << c.script;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.script << " -> " << r.error;
    }
    // A number of a hundred megabytes (here one) is named, not echoed whole.
    const std::string huge(1 << 20, '9');
    const auto r = ScriptParser::parse(huge + " quit\n");
    EXPECT_FALSE(r.ok());
    EXPECT_LT(r.error.size(), 200u);
    // The same limit on the message holds when the huge word stands as a command, a step count or
    // a coordinate.
    for (const std::string& line :
         {"1 " + std::string(1 << 20, 'x'), "1 drag 1 2 3 4 " + std::string(1 << 20, '7'),
          "1 drag 1 2 3 " + std::string(1 << 20, '7') + " 5"}) {
        const auto word = ScriptParser::parse(line + "\n");
        EXPECT_FALSE(word.ok());
        EXPECT_LT(word.error.size(), 200u);
    }
}

TEST(ScriptParser, FilesAndUnreadableFiles) {
    const auto dir = std::filesystem::temp_directory_path() / "ft_script_parser";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "ok.txt") << "0 tap 1 2\n1 quit";  // no final newline
    const auto ok = ScriptParser::parseFile(dir / "ok.txt");
    ASSERT_TRUE(ok.ok()) << ok.error;
    // The last line counts even though no newline ends it.
    EXPECT_EQ(ok.commands.size(), 2u);

    const auto missing = ScriptParser::parseFile(dir / "missing.txt");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.errorLine, 0);
    EXPECT_EQ(missing.message("missing.txt"), "missing.txt: cannot read the script");
    // Opening a directory can succeed on some platforms and fail only on reading, so a check of
    // the open alone would not be enough.
    EXPECT_FALSE(ScriptParser::parseFile(dir).ok());  // a directory
    // An empty script is valid, unlike one that cannot be read.
    EXPECT_TRUE(ScriptParser::parse("").ok());
}

TEST(ScriptParser, ADragIsADownAMovePerFrameAndAnUpInFrameOrderWithTheLinesAroundIt) {
    // The first drag covers 30 across and -60 down in 3 steps, so each move adds 10 and -20:
    // 110,30 then 120,10 then 130,-10. The press is on frame 10, the moves on 11 to 13 and the
    // release on 14, one frame after the last move. The dump on frame 11 is accepted because a
    // line's frame is compared with the frame the drag starts at, not the one it ends at.
    const auto r = ScriptParser::parse(
        "10 drag 100 50 130 -10 3\n"
        "11 dump a.json\n"
        "14 dump b.json\n"
        "14 drag 1 1 2 2 1\n");
    ASSERT_TRUE(r.ok()) << r.message("s");
    struct Want {
        std::uint64_t frame;
        Kind kind;
        float x;
        float y;
        int line;
    };
    const Want want[] = {
        {10, Kind::Down, 100.0f, 50.0f, 1},  {11, Kind::Move, 110.0f, 30.0f, 1},
        {11, Kind::Dump, 0.0f, 0.0f, 2},     {12, Kind::Move, 120.0f, 10.0f, 1},
        {13, Kind::Move, 130.0f, -10.0f, 1}, {14, Kind::Up, 130.0f, -10.0f, 1},
        {14, Kind::Dump, 0.0f, 0.0f, 3},     {14, Kind::Down, 1.0f, 1.0f, 4},
        {15, Kind::Move, 2.0f, 2.0f, 4},     {16, Kind::Up, 2.0f, 2.0f, 4},
    };
    // The sizes must match before the loop, which indexes both lists.
    ASSERT_EQ(r.commands.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const ScriptCommand& c = r.commands[i];
        EXPECT_EQ(c.frame, want[i].frame) << i;
        EXPECT_EQ(c.kind, want[i].kind) << i;
        EXPECT_FLOAT_EQ(c.x, want[i].x) << i;
        EXPECT_FLOAT_EQ(c.y, want[i].y) << i;
        EXPECT_EQ(c.line, want[i].line) << i;
    }
}
