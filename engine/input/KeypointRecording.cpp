/*
 * Reads and writes recordings of body poses as text, one picture, event, setting or remark per
 * line. load passes a whole file to parse, which checks the first line and then handles each
 * further line by its leading word: # for a comment, a for proportions, e for an event, f for a
 * frame. An a line holds for the frames after it, so parse and write both carry the current
 * proportions along, starting from BodyFrame's default. A failing line ends the parse with its
 * number in the error.
 */
#include "engine/input/KeypointRecording.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

constexpr std::string_view kMagic = "ftkp 1";
constexpr int kNumbersPerPerson = 3 * kBodyPartCount;

// Splits off the next space-separated word of `rest`.
std::string_view nextWord(std::string_view& rest) {
    // Carriage returns count as space. An empty word means that rest is used up, and callers test
    // for that.
    const auto start = rest.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    const auto end = rest.find_first_of(" \t\r");
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return word;
}

bool toNumber(std::string_view word, double& out) {
    // strtod on a copy: the browser build's library has no from_chars for doubles, and the
    // game never changes the C locale, so the decimal point is always a point.
    std::array<char, 64> buf{};
    // At least one zero byte must remain in buf to end the string for strtod, so 63 characters is
    // the longest word taken.
    if (word.empty() || word.size() >= buf.size()) return false;
    std::copy(word.begin(), word.end(), buf.begin());
    char* end = nullptr;
    out = std::strtod(buf.data(), &end);
    // The whole word must be used: for 1.5x strtod stops at the x and the word is refused.
    return end == buf.data() + word.size();
}

bool fail(std::string& error, int line, const std::string& what) {
    error = "line " + std::to_string(line) + ": " + what;
    return false;
}

}  // namespace

bool KeypointRecording::parse(std::string_view text, KeypointRecording& out, std::string& error) {
    // After a failure, out still holds the lines read before it.
    out = KeypointRecording{};
    int lineNo = 0;
    bool sawMagic = false;
    float aspect = BodyFrame{}.aspect;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!sawMagic) {
            if (line != kMagic)
                return fail(error, lineNo, "not a keypoint recording (no \"ftkp 1\")");
            sawMagic = true;
            continue;
        }
        std::string_view rest = line;
        const std::string_view kind = nextWord(rest);
        if (kind.empty()) continue;
        if (kind.front() == '#') {
            const auto start = line.find_first_not_of("# \t");
            out.comments.emplace_back(start == std::string_view::npos ? "" : line.substr(start));
            continue;
        }
        // The a, e and f lines all go on with a number, so it is read once here; on an a line it
        // is the proportions, not a time.
        double seconds = 0.0;
        if (!toNumber(nextWord(rest), seconds) || !std::isfinite(seconds)) {
            return fail(error, lineNo, kind == "a" ? "no proportions" : "no time");
        }
        if (kind == "a") {
            if (!(seconds > 0.0)) return fail(error, lineNo, "a picture's proportions not above 0");
            aspect = static_cast<float>(seconds);
            continue;
        }
        if (kind == "e") {
            KeypointEvent ev{seconds, std::string(nextWord(rest)), 0.0};
            if (ev.name.empty()) return fail(error, lineNo, "an event without a name");
            const std::string_view value = nextWord(rest);
            if (!value.empty() && !toNumber(value, ev.value)) {
                return fail(error, lineNo, "an event's value is not a number");
            }
            out.events.push_back(std::move(ev));
            continue;
        }
        if (kind != "f") return fail(error, lineNo, "unknown line kind");
        if (!out.frames.empty() && !(seconds > out.frames.back().timestamp)) {
            return fail(error, lineNo, "a frame not after the one before it");
        }
        BodyFrame frame;
        frame.timestamp = seconds;
        frame.aspect = aspect;
        int n = 0;
        for (std::string_view word = nextWord(rest); !word.empty(); word = nextWord(rest)) {
            if (word == "|") {
                // A bar closes a person. After the first 39 numbers n is 39 and count 0, so (0 +
                // 1) * 39 matches and count becomes 1; a bar too early or doubled does not match.
                if (n != (frame.count + 1) * kNumbersPerPerson) {
                    return fail(error, lineNo, "a person is not 39 numbers");
                }
                ++frame.count;
                continue;
            }
            // Checked before n is turned into an index, which keeps person below kMaxPeople.
            if (n >= BodyFrame::kMaxPeople * kNumbersPerPerson) {
                return fail(error, lineNo, "more than 4 people");
            }
            double v = 0.0;
            if (!toNumber(word, v)) return fail(error, lineNo, "not a number");
            const int person = n / kNumbersPerPerson;
            const int inPerson = n % kNumbersPerPerson;
            // Number 40 without a bar before it gives person 1 while count is still 0.
            if (person != frame.count) return fail(error, lineNo, "a person is not 39 numbers");
            BodyKeypoint& p = frame.people[static_cast<std::size_t>(person)]
                                  .points[static_cast<std::size_t>(inPerson / 3)];
            const auto f = static_cast<float>(v);
            (inPerson % 3 == 0 ? p.x : inPerson % 3 == 1 ? p.y : p.confidence) = f;
            ++n;
        }
        // The last person has no bar after it and is closed here. A frame line with no numbers is
        // kept as a picture with nobody in it.
        if (n != 0) {
            if (n != (frame.count + 1) * kNumbersPerPerson) {
                return fail(error, lineNo, "a person is not 39 numbers");
            }
            ++frame.count;
        }
        out.frames.push_back(frame);
    }
    // Reached without the magic only for empty text, as a first line either matches or fails
    // above.
    if (!sawMagic) return fail(error, 1, "empty");
    return true;
}

bool KeypointRecording::load(const std::string& path, KeypointRecording& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), out, error);
}

std::string KeypointRecording::write() const {
    std::string s(kMagic);
    s += '\n';
    char buf[64];
    for (const std::string& c : comments) s += "# " + c + "\n";
    for (const KeypointEvent& e : events) {
        std::snprintf(buf, sizeof buf, "e %.4f ", e.seconds);
        s += buf + e.name;
        // A value of 0 is left out, and parse gives 0 to an event without one.
        if (e.value != 0.0) {
            std::snprintf(buf, sizeof buf, " %.4g", e.value);
            s += buf;
        }
        s += '\n';
    }
    float aspect = BodyFrame{}.aspect;
    for (const BodyFrame& f : frames) {
        if (f.aspect != aspect) {
            aspect = f.aspect;
            // Nine significant digits bring a float back exactly, so the proportions survive a
            // write and a parse.
            std::snprintf(buf, sizeof buf, "a %.9g\n", static_cast<double>(aspect));
            s += buf;
        }
        std::snprintf(buf, sizeof buf, "f %.4f", f.timestamp);
        s += buf;
        for (int i = 0; i < f.count; ++i) {
            if (i > 0) s += " |";
            for (const BodyKeypoint& p : f.people[static_cast<std::size_t>(i)].points) {
                std::snprintf(buf, sizeof buf, " %.3f %.3f %.2f", static_cast<double>(p.x),
                              static_cast<double>(p.y), static_cast<double>(p.confidence));
                s += buf;
            }
        }
        s += '\n';
    }
    return s;
}

}  // namespace engine
