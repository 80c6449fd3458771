#include "tests/e2e/whole_course/CourseBot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace test::course {

namespace {

std::string lastPart(const std::string& name) { return name.substr(name.rfind('/') + 1); }

std::string imageOf(const json& n) {
    const auto it = n.find("image");
    return it == n.end() ? std::string() : lastPart(it->get<std::string>());
}

/// Depth-first, parents before children; `scale` is the node's world scale (y).
void walk(const json& n, const std::function<void(const json&, double scale)>& f,
          double parentScale = 1.0) {
    const double scale = parentScale * n.value("scaleY", 1.0);
    f(n, scale);
    if (const auto c = n.find("children"); c != n.end()) {
        for (const json& child : *c) walk(child, f, scale);
    }
}

/// The first node for which `pred` holds, or null.
const json* find(const json& tree, const std::function<bool(const json&)>& pred) {
    const json* out = nullptr;
    walk(tree, [&](const json& n, double) {
        if (!out && pred(n)) out = &n;
    });
    return out;
}

const json* visibleImage(const json& tree, const std::string& image) {
    return find(tree,
                [&](const json& n) { return n.value("visible", false) && imageOf(n) == image; });
}

bool hasClass(const json& tree, const std::string& cls) {
    return find(tree, [&](const json& n) { return n.value("class", "") == cls; }) != nullptr;
}

double cx(const json& n) {
    return n["box"]["x"].get<double>() + 0.5 * n["box"]["width"].get<double>();
}
double cy(const json& n) {
    return n["box"]["y"].get<double>() + 0.5 * n["box"]["height"].get<double>();
}

/// A menu item whose own picture child shows `image`.
const json* itemShowing(const json& tree, const std::string& image) {
    return find(tree, [&](const json& n) {
        if (!n.contains("enabled")) return false;
        for (const json& c : n["children"]) {
            if (imageOf(c) == image) return true;
        }
        return false;
    });
}

/// Text of the digit sprites below `node` named `prefix` + character + ".png", in order;
/// "Dian" is the decimal point.
std::string digits(const json& node, const std::string& prefix) {
    std::string text;
    walk(node, [&](const json& n, double) {
        const std::string name = imageOf(n);
        if (!n.value("visible", false) || !name.starts_with(prefix) || !name.ends_with(".png"))
            return;
        const std::string mid = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        if (mid.size() == 1 && std::isdigit(static_cast<unsigned char>(mid[0]))) text += mid;
    });
    return text;
}

/// The HUD's clock as it shows it ("29.9" without the point: "299").
std::string hudClock(const json& tree) {
    const json* hud =
        find(tree, [](const json& n) { return n.value("class", "") == "FT_CommonBgLayer"; });
    if (!hud) return {};
    // A count-down shows black digits, a count-up the time digits.
    return digits(*hud, "blackNum_") + digits(*hud, "timeNum_");
}

std::string line(double x, double y) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f %.2f", x, y);
    return buf;
}

}  // namespace

bool CourseBot::fail(const std::string& why) {
    if (m_failure.empty()) {
        m_failure = why + " (at frame " + std::to_string(m_f) + ", top scene " + topScene() + ")";
    }
    return false;
}

void CourseBot::send(std::uint64_t frame, const std::string& what) {
    m_f = std::max(m_f, frame);
    m_run.send(std::to_string(frame) + " " + what);
}

void CourseBot::tap(std::uint64_t frame, const json& node) {
    send(frame, "tap " + line(cx(node), cy(node)));
}

bool CourseBot::look(std::uint64_t frame) {
    frame = std::max(frame, m_f);
    // The bot reads no logs; the whole history in every dump would cost more and more.
    auto d = m_run.dumpAt(frame, frame);
    m_f = frame;
    if (!d) return fail("the runner stopped");
    ++m_dumps;
    m_d = std::move(*d);
    return true;
}

std::string CourseBot::topScene() const {
    if (!m_d.contains("scenes") || m_d["scenes"].empty()) return "";
    return m_d["scenes"].back().dump();
}

int CourseBot::stored(const char* key) const { return m_d["store"].value(key, 0); }

bool CourseBot::gameOver() const { return hasClass(m_d["tree"], "FT_GameOver"); }

bool CourseBot::toMap() {
    for (std::uint64_t until = m_f + 600; m_f < until;) {
        if (!look(m_f + 10)) return false;
        if (topScene().find("FT_MapScene") != std::string::npos) return true;
        if (const json* start = visibleImage(m_d["tree"], "start1.png")) tap(m_f, *start);
    }
    return fail("the map did not come");
}

bool CourseBot::startStation(int station) {
    const json* item = find(m_d["tree"], [&](const json& n) {
        return n.value("class", "") == "MenuItemImage" && n.value("tag", -1) == station &&
               imageOf(n["children"][0]).starts_with(kMapStem[station]);
    });
    if (!item || !item->value("enabled", false))
        return fail("station " + std::to_string(station) + " is not open on the map");
    tap(m_f, *item);
    for (std::uint64_t until = m_f + 300; m_f < until;) {
        if (!look(m_f + 10)) return false;
        if (const json* next = visibleImage(m_d["tree"], "next1.png")) {
            tap(m_f, *next);
            return waitForPlay();
        }
    }
    return fail("the reminder did not come");
}

bool CourseBot::waitForPlay() {
    // Play has begun when the HUD's clock first moves.
    std::string first;
    for (std::uint64_t until = m_f + 600; m_f < until;) {
        if (!look(m_f + 5)) return false;
        const std::string clock = hudClock(m_d["tree"]);
        if (clock.empty()) continue;
        if (first.empty()) {
            first = clock;
        } else if (clock != first) {
            return true;
        }
    }
    return fail("play did not begin");
}

bool CourseBot::waitForGameOver(std::uint64_t step) {
    for (std::uint64_t until = m_f + 2400; m_f < until;) {
        if (gameOver()) return true;
        if (!look(m_f + step)) return false;
    }
    return fail("the round did not end");
}

// Rope skipping: the rope shows frame 18 at the man's feet, one frame every two; a jump
// pressed nine or ten frames before has him in the air over it.
bool CourseBot::playRope() {
    const json* button = itemShowing(m_d["tree"], "jump1.png");
    if (!button) return fail("no jump button");
    const json jump = *button;
    while (!gameOver()) {
        const json* man =
            find(m_d["tree"], [](const json& n) { return n.value("class", "") == "FatManTag"; });
        const json* rope =
            find(m_d["tree"], [](const json& n) { return n.value("class", "") == "RopeTag"; });
        if (!man || !rope) return fail("no man or rope");
        const std::string shown = imageOf(*rope);                 // "ts_K.png"
        if (imageOf(*man) == "ren1_1.png" || shown.size() < 8) {  // tripped: the rope waits
            if (!look(m_f + 20)) return false;
            continue;
        }
        const int k = std::stoi(shown.substr(3));
        const int steps = (18 - k + 37) % 37;
        if (steps * 2 < 12) {
            if (!look(m_f + static_cast<std::uint64_t>(steps * 2 + 4))) return false;
            continue;
        }
        const std::uint64_t pass = m_f + static_cast<std::uint64_t>(steps * 2) - 1;
        tap(pass - 9, jump);
        if (!look(pass + 6)) return false;
    }
    return true;
}

// Barbell: the upper body's rotation is the tilt; a press pushes it back by 1.125 degrees,
// the drift is at most a quarter of a degree a frame. Ten seconds earn every calorie; then
// the bot lets him fall.
bool CourseBot::playBarbell() {
    const json* l = itemShowing(m_d["tree"], "left_1.png");
    const json* r = itemShowing(m_d["tree"], "right_1.png");
    if (!l || !r) return fail("no barbell buttons");
    const json left = *l;
    const json right = *r;
    const std::uint64_t stopAt = m_f + 640;
    while (!gameOver() && m_f < stopAt) {
        const json* body = visibleImage(m_d["tree"], "body_1.png");
        if (!body) return fail("no upper body");
        const double angle = body->value("rotation", 0.0);
        if (angle > 0.8) tap(m_f, left);
        if (angle < -0.8) tap(m_f, right);
        if (!look(m_f + 3)) return false;
    }
    return waitForGameOver(20);
}

// Bike: alternating pedals, right first (the left scores nothing as a first stroke).
bool CourseBot::playBike() {
    const json* l = itemShowing(m_d["tree"], "anniur1.png");
    const json* r = itemShowing(m_d["tree"], "anjiul1.png");
    if (!l || !r) return fail("no pedals");
    const json left = *l;
    const json right = *r;
    bool rightNext = true;
    while (!gameOver()) {
        const std::uint64_t from = m_f;
        for (int k = 0; k < 15; ++k) {
            tap(from + 4 * static_cast<std::uint64_t>(k), rightNext ? right : left);
            rightNext = !rightNext;
        }
        if (!look(from + 60)) return false;
    }
    return true;
}

// Trampoline: the arrow sweeps the bar a fixed number of units a frame, up and down; the
// bot reads it twice, works out the frame on which it is in the middle of the perfect zone
// (0.668 to 0.75 of the bar), on the way up or down, and presses then.
bool CourseBot::playTrampoline() {
    while (!gameOver()) {
        const json* button = itemShowing(m_d["tree"], "jump1.png");
        const json* bar =
            find(m_d["tree"], [](const json& n) { return imageOf(n) == "powerbar3.png"; });
        if (!button || !bar || !button->value("visible", false) ||
            !button->value("enabled", false)) {
            if (!look(m_f + 2)) return false;
            continue;
        }
        const json jump = *button;
        double barScale = 1.0;
        walk(m_d["tree"], [&](const json& n, double s) {
            if (imageOf(n) == "powerbar3.png") barScale = s;
        });
        const double b = (*bar)["box"]["height"].get<double>() / barScale;
        auto arrowY = [&]() -> std::optional<double> {
            const json* a =
                find(m_d["tree"], [](const json& n) { return n.value("class", "") == "JianTou"; });
            if (!a) return std::nullopt;
            return (*a)["position"]["y"].get<double>();
        };
        // Three looks in a row: two equal steps mean the arrow is sweeping at that pace.
        std::optional<double> y[3];
        bool over = false;
        for (int i = 0; i < 3 && !over; ++i) {
            if (i > 0 && !look(m_f + 1)) return false;
            y[i] = arrowY();
            over = gameOver();
        }
        if (over) break;
        if (!y[0] || !y[1] || !y[2]) return fail("no arrow");
        const double dy = *y[2] - *y[1];
        if (dy == 0 || *y[1] - *y[0] != dy) {  // resting at an end, or just starting off
            if (!look(m_f + 2)) return false;
            continue;
        }
        // A tap on frame t is a press on t + 1, which sees the arrow as frame t left it:
        // the first frame whose arrow lies well inside the perfect zone, before an end.
        long k = 0;
        for (long n = 1; n < 400; ++n) {
            const double at = *y[2] + static_cast<double>(n) * dy;
            if (at > 0.96 * b || at < 0.04 * b) break;
            if (at >= 0.672 * b && at <= 0.746 * b) {
                k = n;
                break;
            }
        }
        if (k == 0) {
            if (!look(m_f + 4)) return false;
            continue;
        }
        tap(m_f + static_cast<std::uint64_t>(k) - 1, jump);
        // The button is back 90 frames after the press (72 after a crash).
        if (!look(m_f + static_cast<std::uint64_t>(k) + 70)) return false;
    }
    return true;
}

// Dumbbells: 43 lifts, alternating, five frames apart (under five seconds), then done.
bool CourseBot::playDumbbell() {
    const json* l = itemShowing(m_d["tree"], "anniul1.png");
    const json* r = itemShowing(m_d["tree"], "anniur1.png");
    const json* d = itemShowing(m_d["tree"], "done1.png");
    if (!l || !r || !d) return fail("no dumbbell buttons");
    const json left = *l;
    const json right = *r;
    const json done = *d;
    const std::uint64_t from = m_f;
    for (int k = 0; k < 43; ++k)
        tap(from + 5 * static_cast<std::uint64_t>(k), k % 2 ? left : right);
    if (!look(from + 5 * 43 + 2)) return false;
    tap(m_f, done);
    if (!look(m_f + 10)) return false;
    if (topScene().find("FT_FailedScene") != std::string::npos)
        return fail("the lifts were not 43");
    return waitForGameOver(10);
}

// Yoga: the man's rotation is his lean; every frame the drift and the phone's sideways
// tilt add to it. The bot reads the lean every fifth frame, works out the drift from how
// far it moved under the tilt it held, and holds the tilt that cancels the drift and
// brings him back upright. After 21 seconds (20 earn every calorie) it tips him over.
bool CourseBot::playYoga() {
    constexpr double kEvery = 5;  // frames between looks: the drift moves him 5 degrees at most
    const std::uint64_t stopAt = m_f + 1260;
    std::optional<double> prevAngle;
    double prevTilt = 0;
    while (!gameOver() && m_f < stopAt) {
        const json* man = visibleImage(m_d["tree"], "ren1.png");
        if (!man) return fail("no yoga man");
        const double angle = man->value("rotation", 0.0);
        const double drift = prevAngle ? (angle - *prevAngle) / kEvery - prevTilt : 0.0;
        const double tilt = std::clamp(-drift - 0.15 * angle, -1.5, 1.5);
        char buf[48];
        std::snprintf(buf, sizeof buf, "tilt %.4f 0 0", tilt);
        send(m_f, buf);
        prevAngle = angle;
        prevTilt = tilt;
        if (!look(m_f + static_cast<std::uint64_t>(kEvery))) return false;
    }
    send(m_f, "tilt 1.5 0 0");
    if (!waitForGameOver(20)) return false;
    send(m_f, "tilt 0 0 0");
    return true;
}

// Chin-ups: one finger on the handle, up past the top of the track and down past its
// bottom, four frames each way.
bool CourseBot::playChinUps() {
    const json* h = find(m_d["tree"],
                         [](const json& n) { return n.value("class", "") == "KZTouchableSprite"; });
    const json* bar = find(m_d["tree"], [](const json& n) { return imageOf(n) == "bar.png"; });
    if (!h || !bar) return fail("no handle");
    const double x = cx(*h);
    const double y = (*h)["box"]["y"].get<double>() + 4;
    const double travel = (*bar)["box"]["height"].get<double>();
    const std::uint64_t from = m_f;
    send(from, "down " + line(x, y));
    std::uint64_t f = from;
    while (!gameOver()) {
        for (int k = 0; k < 8; ++k) {
            f += 4;
            send(f, "move " + line(x, y + travel + 20));
            f += 4;
            send(f, "move " + line(x, y - 20));
        }
        if (!look(f + 1)) return false;
        f = m_f;
    }
    send(m_f, "up " + line(x, y - 20));
    return true;
}

// Boxing: before every punch the bot looks where the sandbag is and punches under it.
bool CourseBot::playBoxing() {
    while (!gameOver()) {
        int place = 0;
        walk(m_d["tree"], [&](const json& n, double) {
            const std::string image = imageOf(n);
            if (n.value("class", "") == "SandbagSprite" && n.value("visible", false) &&
                image.size() == 9 && image.ends_with("_1.png")) {
                place = image[2] - '0';
            }
        });
        if (place >= 1 && place <= 3) {
            const json* button = find(m_d["tree"], [&](const json& n) {
                return n.value("class", "") == "SHMenuLockItemImage" &&
                       n.value("tag", -1) == 5999 + place;
            });
            if (!button) return fail("no punch button");
            tap(m_f, *button);
        }
        if (!look(m_f + 6)) return false;
    }
    return true;
}

bool CourseBot::finishRound(RoundRecord& r) {
    // The game-over panel, then the result.
    for (std::uint64_t until = m_f + 900;;) {
        if (!look(m_f + 15)) return false;
        if (topScene().find("FT_Result") != std::string::npos) break;
        if (const json* ok = visibleImage(m_d["tree"], "ok1.png")) tap(m_f, *ok);
        if (m_f > until) return fail("the result did not come");
    }
    const json* result =
        find(m_d["tree"], [](const json& n) { return n.value("class", "") == "FT_Result"; });
    (void)result;
    const std::string shown = digits(m_d["tree"], "ScoreNum_");
    r.score = shown.empty() ? -1 : std::stoi(shown);
    if (r.station == 1 || r.station == 4 || r.station == 5) r.score /= 10;  // tenths of seconds
    // The result's animation, then done (it answers once the bar has filled).
    for (std::uint64_t until = m_f + 1800;;) {
        if (!look(m_f + 30)) return false;
        const std::string top = topScene();
        if (top.find("FT_SuccessScene") != std::string::npos) {
            ++m_successScenes;
            r.success = true;
            send(m_f + 60, "screenshot success.png");
            if (!look(m_f + 60)) return false;
            if (const json* home = visibleImage(m_d["tree"], "home1.png")) tap(m_f, *home);
            continue;
        }
        if (top.find("FT_MapScene") != std::string::npos) return true;
        if (const json* done = visibleImage(m_d["tree"], "done1.png")) tap(m_f, *done);
        if (m_f > until) return fail("the result did not lead to the map");
    }
}

bool CourseBot::playRound(RoundRecord& r) {
    if (!startStation(r.station)) return false;
    switch (r.station) {
        case 0:
            if (!playRope()) return false;
            break;
        case 1:
            if (!playBarbell()) return false;
            break;
        case 2:
            if (!playBike()) return false;
            break;
        case 3:
            if (!playTrampoline()) return false;
            break;
        case 4:
            if (!playDumbbell()) return false;
            break;
        case 5:
            if (!playYoga()) return false;
            break;
        case 6:
            if (!playChinUps()) return false;
            break;
        case 7:
            if (!playBoxing()) return false;
            break;
        default:
            return fail("no such station");
    }
    return finishRound(r);
}

namespace {

/// The calories a round earns by the result scene's rule; `v` is the score, or whole seconds.
int gain(int station, int v) {
    if (station == 4) {
        if (v < 5) return 60;
        return std::min(60, 60 - 3 * (v - 5));
    }
    return std::min(v * kUseMaxCla[station] / kStarHigh[station], kUseMaxCla[station]);
}

int levelsBelow(int level) {
    int sum = 0;
    for (int k = 0; k < level && k < 8; ++k) sum += kNeedLevelCalorie[k];
    return sum;
}

bool blinkMarkerShown(const json& tree) {
    return find(tree, [](const json& n) {
               const std::string image = imageOf(n);
               for (const char* stem : kMapStem) {
                   if (image == std::string(stem) + "2.png") return true;
               }
               return false;
           }) != nullptr;
}

}  // namespace

CourseRecord CourseBot::play(const std::filesystem::path& dir, int maxRounds) {
    CourseRecord out;
    const auto started = Clock::now();
    if (!m_run.start(m_runner,
                     {"--headless", "--mute", "--seed", "17", "--resources", m_resources.string(),
                      "--data-dir", "data"},
                     dir, dir / "err.txt")) {
        out.failure = "the runner did not start";
        return out;
    }
    bool ok = toMap();
    while (ok && static_cast<int>(out.rounds.size()) < maxRounds) {
        const json before = m_d;
        const int level = stored("BLINKID");
        const int gameplayed = stored("GAMEPLAYED");
        if (gameplayed == 20 && m_successScenes > 0) break;  // the course is complete
        int station = -1;
        for (int s : m_playable) {
            if (s <= std::min(level, 7)) station = std::max(station, s);
        }
        if (station < 0) {
            ok = fail("no open station to play");
            break;
        }
        RoundRecord r;
        r.station = station;
        r.levelBefore = level;
        const auto roundStart = Clock::now();
        const std::uint64_t frameStart = m_f;
        ok = playRound(r);
        if (!ok) break;
        // Settle on the map a moment so its entry is over.
        ok = look(m_f + 30);
        if (!ok) break;
        r.frames = m_f - frameStart;
        r.seconds = std::chrono::duration<double>(Clock::now() - roundStart).count();
        r.levelAfter = stored("BLINKID");
        r.liveObjects = m_d.value("liveObjects", std::int64_t{-1});

        // The progression rule, against what the store says now.
        auto problem = [&](const std::string& what) { r.problems.push_back(what); };
        const json& was = before["store"];
        const json& now = m_d["store"];
        const int calBefore = was.value("GAME_CALORIE", 0);
        const int calAfter = now.value("GAME_CALORIE", 0);
        r.calories = calAfter - calBefore;
        const bool timed = station == 1 || station == 4 || station == 5;
        // A time is shown rounded to tenths: "11.0" may be 10.99 seconds.
        const bool matches = gain(station, r.score) == r.calories ||
                             (timed && gain(station, r.score - 1) == r.calories);
        if (!matches) {
            problem("calories " + std::to_string(r.calories) + " for a result of " +
                    std::to_string(r.score));
        }
        const int start =
            std::min(calBefore - levelsBelow(level), kNeedLevelCalorie[std::min(level, 7)]);
        const bool levelUp =
            level <= 7 && start + r.calories >= kNeedLevelCalorie[std::min(level, 7)];
        if (r.levelAfter != level + (levelUp ? 1 : 0)) {
            problem("level " + std::to_string(r.levelAfter) + " after level " +
                    std::to_string(level) + (levelUp ? " and a level-up" : " and no level-up"));
        }
        const int blink = now.value("ISBLINK", 0);
        // 0: the newest station is open and not yet visited; it blinks on the map.
        int blinkDue = was.value("ISBLINK", 0);
        if (station == level) blinkDue = 10;  // the bot's tap visited it
        if (levelUp && r.levelAfter < 8) blinkDue = 0;
        if (blink != blinkDue) {
            problem("ISBLINK " + std::to_string(blink) + ", due " + std::to_string(blinkDue));
        }
        if (blinkMarkerShown(m_d["tree"]) != (blinkDue == 0 && r.levelAfter < 8)) {
            problem(blinkDue == 0 ? "the unvisited station does not blink"
                                  : "a station blinks with none unvisited");
        }
        const int bestBefore = was.value(kBestKey[station], 0);
        const int bestAfter = now.value(kBestKey[station], 0);
        if (!timed && bestAfter != std::max(bestBefore, r.score)) {
            problem(std::string(kBestKey[station]) + " " + std::to_string(bestAfter) + ", was " +
                    std::to_string(bestBefore) + ", scored " + std::to_string(r.score));
        }
        if ((station == 1 || station == 5) && bestAfter < bestBefore) {
            problem(std::string(kBestKey[station]) + " went down");
        }
        if (station == 4 && bestBefore != 0 && bestAfter > bestBefore)
            problem("the dumbbell's best went up");
        if (m_d["scenes"].size() != 1 || topScene().find("FT_MapScene") == std::string::npos) {
            problem("the scene stack is " + m_d["scenes"].dump());
        }
        const int playedAfter = now.value("GAMEPLAYED", 0);
        if (playedAfter != (r.success ? 20 : 10))
            problem("GAMEPLAYED " + std::to_string(playedAfter));
        if (r.success != (levelUp && r.levelAfter == 8))
            problem("the success scene at the wrong round");
        out.rounds.push_back(std::move(r));
    }
    if (ok && m_successScenes == 0)
        ok = fail("the course was not completed in " + std::to_string(maxRounds) + " rounds");
    if (ok) {
        out.finalMap = m_d;
        send(m_f, "screenshot final_map.png");
        for (int k = 1; k <= 4 && ok; ++k) {
            ok = look(m_f + 17);
            if (ok) out.finalMapLater.push_back(m_d);
        }
    }
    out.frames = m_f;
    out.dumps = m_dumps;
    out.successScenes = m_successScenes;
    out.failure = m_failure;
    if (!ok) {
        // What the bot saw last, for whoever looks into the failure.
        std::ofstream(dir / "last_dump.json") << m_d.dump(1) << '\n';
    }
    out.exitCode = m_run.finish();
    out.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return out;
}

}  // namespace test::course
