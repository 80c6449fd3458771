/*
 * Turns the text of an input script into a flat list of commands sorted by frame, or into one
 * error with its line number. parseFile() reads the whole file and hands it to parse(), which cuts
 * it into lines, splits each into words, checks the frame number and then picks the command by its
 * second word. Commands that take only numbers go through a table; the others have a branch each.
 * The first bad line ends the parse and drops what was collected, so a caller gets a complete
 * script or none.
 */
#include "desktop/ScriptParser.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Kind = ScriptCommand::Kind;

// The views point into `line`, so its text must outlive them. Runs of blanks count as one
// separator, so no word is ever empty.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// True only when the whole word is a finite number: "1.5x" leaves characters over, and from_chars
// accepts "inf" and "nan", which the last test turns away.
bool toFloat(std::string_view w, float& out) {
    const char* end = w.data() + w.size();
    auto [ptr, ec] = std::from_chars(w.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// T may be a signed type (a drag's steps, a tap's index), where from_chars would accept a minus;
// hence the sign test first. A value too large for T fails as well.
template <class T>
bool toUnsigned(std::string_view w, T& out) {
    if (w.empty() || w[0] == '-' || w[0] == '+') return false;
    const char* end = w.data() + w.size();
    auto [ptr, ec] = std::from_chars(w.data(), end, out);
    return ec == std::errc() && ptr == end;
}

/// Text after the first `skip` words, trimmed (paths may contain spaces).
std::string_view restAfter(std::string_view line, int skip) {
    std::size_t i = 0;
    for (int k = 0; k < skip; ++k) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t end = line.size();
    while (end > i && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    return line.substr(i, end - i);
}

// A file name with something before ".png" (any case) in its last part.
bool hasPngExtension(const std::string& path) {
    // Only the last path part counts: "shots/a.PNG" passes, while "shots/.png" has nothing before
    // the dot and fails.
    const std::string name = std::filesystem::path(path).filename().string();
    if (name.size() <= 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".png";
}

// A command whose arguments are all floats. `numbers` also indexes the `forms` texts in parse(),
// so a larger count needs another entry there and another target in `dst`.
struct Shape {
    const char* name;
    Kind kind;
    int numbers;  // how many float arguments
};

constexpr Shape kShapes[] = {
    {"tap", Kind::Tap, 2},
    {"down", Kind::Down, 2},
    {"move", Kind::Move, 2},
    {"up", Kind::Up, 2},
    {"tilt", Kind::Tilt, 3},
    {"background", Kind::Background, 0},
    {"foreground", Kind::Foreground, 0},
    {"surface-lost", Kind::SurfaceLost, 0},
    {"quit", Kind::Quit, 0},
};

// A drag longer than this is surely a typo; a minute of frames is plenty.
constexpr int kMaxDragSteps = 3600;

/// A drag is a down, one move per frame along the straight line and an up on the frame
/// after the last move, all on finger 0. Later lines may fall inside it; the commands are
/// put in frame order once the whole script is read.
void addDrag(std::vector<ScriptCommand>& out, const ScriptCommand& line, std::array<float, 2> from,
             std::array<float, 2> to, int steps) {
    // Copying `line` gives every step the script line number of the drag itself.
    auto touch = [&](Kind kind, std::uint64_t frame, float x, float y) {
        ScriptCommand c = line;
        c.kind = kind;
        c.frame = frame;
        c.x = x;
        c.y = y;
        out.push_back(c);
    };
    // With frame 10 and 4 steps, the down is on 10, the moves on 11 to 14 and the up on 15. From x
    // 0 to 100, the moves go to 25, 50, 75 and 100.
    touch(Kind::Down, line.frame, from[0], from[1]);
    for (int k = 1; k <= steps; ++k) {
        // The last step lands exactly on the end point, whatever the rounding on the way.
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        const float x = k == steps ? to[0] : from[0] + (to[0] - from[0]) * t;
        const float y = k == steps ? to[1] : from[1] + (to[1] - from[1]) * t;
        touch(Kind::Move, line.frame + static_cast<std::uint64_t>(k), x, y);
    }
    touch(Kind::Up, line.frame + static_cast<std::uint64_t>(steps) + 1, to[0], to[1]);
}

}  // namespace

std::string ScriptParser::shown(std::string_view w) {
    constexpr std::size_t kMax = 40;
    if (w.size() <= kMax) return std::string(w);
    return std::string(w.substr(0, kMax)) + "...";
}

std::string ScriptParser::lineTooLong() {
    return "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes";
}

std::string ScriptParser::Result::message(const std::string& file) const {
    if (errorLine > 0) return file + ":" + std::to_string(errorLine) + ": " + error;
    return file + ": " + error;
}

ScriptParser::Result ScriptParser::parse(std::string_view text) {
    Result r;
    std::uint64_t lastFrame = 0;
    int lineNo = 0;
    std::size_t pos = 0;
    // Fills the shared `r`, so a caller may return either this lambda's result or `r` itself.
    // Clearing the commands keeps a failed result from carrying half a script.
    auto fail = [&](std::string why) {
        r.commands.clear();
        r.errorLine = lineNo;
        r.error = std::move(why);
        return r;
    };
    // `<=` together with size + 1 as the end mark lets the last line through with or without a
    // newline. Empty text is a single blank line and parses to no commands.
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Tested before the line is split, and after a CR is dropped, so CRLF files get the same
        // limit.
        if (line.size() > kMaxLineBytes) return fail(lineTooLong());
        const auto w = words(line);
        // The '#' counts only at the start of the first word; further along it is an ordinary
        // argument.
        if (w.empty() || w[0][0] == '#') continue;

        ScriptCommand c;
        c.line = lineNo;
        if (!toUnsigned(w[0], c.frame)) {
            return fail("expected a frame number first, not '" + shown(w[0]) + "'");
        }
        // This bound also keeps the frame sums of a drag far from overflow.
        if (c.frame > kMaxFrame) {
            return fail("frame " + shown(w[0]) + " is beyond the last frame a run may have (" +
                        std::to_string(kMaxFrame) + ")");
        }
        // Compared with the frame written on the last command line, not with the end of a drag:
        // after a drag from 10 to 15, a line for frame 12 is accepted.
        if (c.frame < lastFrame) {
            return fail("frame " + std::to_string(c.frame) + " comes after frame " +
                        std::to_string(lastFrame) + " (frames must not decrease)");
        }
        lastFrame = c.frame;
        if (w.size() < 2) return fail("missing command after the frame number");
        const std::string cmd(w[1]);
        const std::size_t args = w.size() - 2;
        // On a wrong count this has already stored the error in `r`, so callers just return `r`.
        auto arity = [&](std::size_t want, const char* form) -> bool {
            if (args == want) return true;
            fail(cmd + " takes " + form +
                 (args < want ? "; arguments missing" : "; too many arguments"));
            return false;
        };

        bool known = false;
        for (const Shape& s : kShapes) {
            if (cmd != s.name) continue;
            known = true;
            static const char* forms[] = {"no arguments", "", "X Y", "X Y Z"};
            if (!arity(static_cast<std::size_t>(s.numbers), forms[s.numbers])) return r;
            float* dst[3] = {&c.x, &c.y, &c.z};
            for (int k = 0; k < s.numbers; ++k) {
                if (!toFloat(w[2 + k], *dst[k])) {
                    return fail(cmd + ": '" + shown(w[2 + k]) + "' is not a number");
                }
            }
            c.kind = s.kind;
        }
        // The empty branch keeps table commands out of the unknown-command error while they still
        // reach the shared checks and the push below.
        if (known) {
            // handled above
        } else if (cmd == "key") {
            if (!arity(1, "back, menu, enter or tab")) return r;
            if (w[2] == "back") {
                c.kind = Kind::KeyBack;
            } else if (w[2] == "menu") {
                c.kind = Kind::KeyMenu;
            } else if (w[2] == "enter") {
                c.kind = Kind::KeyEnter;
            } else if (w[2] == "tab") {
                c.kind = Kind::KeyTab;
            } else {
                return fail("key takes back, menu, enter or tab, not '" + shown(w[2]) + "'");
            }
        } else if (cmd == "press" || cmd == "release") {
            static const char* arrows[] = {"left", "right", "up", "down"};
            if (!arity(1, "left, right, up or down")) return r;
            c.kind = cmd == "press" ? Kind::Press : Kind::Release;
            // The default index is 1, which would read as "right"; -1 marks that no arrow matched.
            c.index = -1;
            for (int k = 0; k < 4; ++k) {
                if (w[2] == arrows[k]) c.index = k;
            }
            if (c.index < 0) {
                return fail(cmd + " takes left, right, up or down, not '" + shown(w[2]) + "'");
            }
        } else if (cmd == "tap-image") {
            if (args < 1 || args > 2) {
                return fail(std::string("tap-image takes NAME [N]; ") +
                            (args < 1 ? "arguments missing" : "too many arguments"));
            }
            c.kind = Kind::TapImage;
            c.text = std::string(w[2]);
            // Without N the index keeps its default 1, the first match. "0", "-1" and "2x" are all
            // refused.
            if (args == 2 && (!toUnsigned(w[3], c.index) || c.index < 1)) {
                return fail("tap-image: N must be a whole number from 1, not '" + shown(w[3]) +
                            "'");
            }
        } else if (cmd == "drag") {
            if (!arity(5, "X0 Y0 X1 Y1 STEPS")) return r;
            float at[4];
            for (int k = 0; k < 4; ++k) {
                if (!toFloat(w[2 + k], at[k])) {
                    return fail("drag: '" + shown(w[2 + k]) + "' is not a number");
                }
            }
            int steps = 0;
            if (!toUnsigned(w[6], steps) || steps < 1 || steps > kMaxDragSteps) {
                return fail("drag: STEPS must be a whole number from 1 to " +
                            std::to_string(kMaxDragSteps) + ", not '" + shown(w[6]) + "'");
            }
            // The up comes steps + 1 frames after the start, so that frame is what must fit: a
            // start at 21599990 may have 9 steps but not 10.
            if (c.frame + static_cast<std::uint64_t>(steps) + 1 > kMaxFrame) {
                return fail("drag: it ends beyond the last frame a run may have (" +
                            std::to_string(kMaxFrame) + ")");
            }
            addDrag(r.commands, c, {at[0], at[1]}, {at[2], at[3]}, steps);
            // addDrag() has already stored the commands. Falling through would also push `c`,
            // whose kind is still the default Quit.
            continue;
        } else if (cmd == "dump-since") {
            // Only the log entries of the last frames: a driver that dumps all the time
            // would otherwise read the whole history again and again.
            if (args < 2) return fail("dump-since takes FRAME PATH; arguments missing");
            if (!toUnsigned(w[2], c.logsSince)) {
                return fail("dump-since: '" + shown(w[2]) + "' is not a frame number");
            }
            c.kind = Kind::Dump;
            // Skips the frame, the command and FRAME, so "5 dump-since 3 my log.json" gives "my
            // log.json". Two arguments were required above, so the path is not empty.
            c.text = std::string(restAfter(line, 3));
        } else if (cmd == "keypoints") {
            c.kind = Kind::Keypoints;
            // Taken from the raw line, not from `w`, so blanks inside a path survive as written.
            c.text = std::string(restAfter(line, 2));
            if (c.text.empty()) return fail("keypoints takes a file path; arguments missing");
        } else if (cmd == "screenshot" || cmd == "dump") {
            c.kind = cmd == "dump" ? Kind::Dump : Kind::Screenshot;
            c.text = std::string(restAfter(line, 2));
            if (c.text.empty()) return fail(cmd + " takes a file path; arguments missing");
            if (c.kind == Kind::Screenshot && !hasPngExtension(c.text)) {
                // Written as PNG whatever the name says; a .jpg name would be a lie.
                return fail("screenshot writes PNG pictures: the name must end in .png, not '" +
                            shown(c.text) + "'");
            }
        } else {
            return fail("unknown command '" + shown(cmd) + "'");
        }
        // A NUL would cut a path or a name short where it reaches the file system.
        if (c.text.find('\0') != std::string::npos) {
            // Checked once here, for every command that fills `text`.
            return fail(cmd + ": the argument holds a NUL character");
        }
        r.commands.push_back(std::move(c));
    }
    // Only drags reach past their own line; a stable sort keeps every other command where
    // the script put it, and a drag's steps before later lines of the same frame.
    std::stable_sort(
        r.commands.begin(), r.commands.end(),
        [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
    return r;
}

ScriptParser::Result ScriptParser::parseFile(const std::filesystem::path& file) {
    std::error_code ec;
    std::ifstream in;
    // Directories and other special files are never opened. Binary mode passes the bytes on
    // untouched, and parse() strips the CR itself. On failure errorLine stays 0, so the message
    // names no line.
    if (std::filesystem::is_regular_file(file, ec)) in.open(file, std::ios::binary);
    if (!in.is_open()) {
        Result r;
        r.error = "cannot read the script";
        return r;
    }
    std::ostringstream ss;
    // An empty file sets the fail bit on `ss`, not on `in`, so it goes on to parse() and succeeds
    // with no commands.
    ss << in.rdbuf();
    if (in.bad()) {
        Result r;
        r.error = "cannot read the script";
        return r;
    }
    return parse(ss.str());
}
