/*
 * Drives the running game with seeded random input, one action per call of act. Each action queues
 * touches or keys, or calls the host's entry points, and then runs frames through step, the one
 * place where the game advances and m_frame grows. What to tap is read from the live scene tree
 * just before the tap, so the choices depend on the game's state as well as on the seed. Random
 * draws share one generator, so adding, removing or reordering a draw changes what an existing
 * seed plays.
 */
#include "Monkey.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "engine/core/Director.hpp"
#include "engine/input/TouchDelegate.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/scene/ControlButton.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItem.hpp"
#include "engine/scene/Scene.hpp"
#include "flow/FT_MapScene.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "shell/startup/GameStartup.hpp"
#include "support/SceneHarness.hpp"

namespace test {

namespace {

engine::Director* director() { return engine::Director::getInstance(); }

// A node can be visible itself and still be hidden by an ancestor, so the whole chain up to the
// root is checked.
bool shown(const engine::Node* n) {
    for (; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

// Visits a parent before its children. The children are read after f returns, so f must not delete
// the node it is given.
void walk(engine::Node* n, const std::function<void(engine::Node*)>& f) {
    f(n);
    for (engine::Node* c : n->getChildren()) walk(c, f);
}

std::string name(engine::Vec2 p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

constexpr std::size_t kRecentActions = 12;
constexpr const char* kPauseButton = "zanting1.png";

}  // namespace

Monkey::Monkey(std::uint64_t seed, int favourite, int widthPx, int heightPx)
    : m_random(seed), m_favourite(favourite), m_widthPx(widthPx), m_heightPx(heightPx) {}

void Monkey::note(std::string action) {
    m_recent.push_back("frame " + std::to_string(m_frame) + ": " + std::move(action));
    // FT_MONKEY_TRACE=1 prints every action, for following a replayed seed.
    static const bool trace = std::getenv("FT_MONKEY_TRACE") != nullptr;
    if (trace) std::fprintf(stderr, "monkey %s\n", m_recent.back().c_str());
    // Trimmed after the push, so at most kRecentActions entries stay and the newest is always
    // among them.
    if (m_recent.size() > kRecentActions) m_recent.pop_front();
}

std::string Monkey::recentActions() const {
    std::string out;
    for (const auto& a : m_recent) out += "  " + a + "\n";
    return out;
}

void Monkey::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        auto* d = director();
        // The timestamp comes from the frame count, not a clock: frame 90 is stamped 1.5 seconds
        // however fast the test runs. The tilt is sent again every frame and holds until act
        // changes it.
        d->queueAcceleration(m_tilt[0], m_tilt[1], m_tilt[2], static_cast<double>(m_frame) / 60.0);
        d->mainLoop();
        ++m_frame;
        // Fetched after the main loop, as the frame just run may have changed the scene.
        if (engine::Scene* s = d->getRunningScene()) {
            for (engine::Node* c : s->getChildren()) {
                m_seen.insert(SceneHarness::className(c));
                for (engine::Node* g : c->getChildren()) {
                    // Two levels are recorded: the scene's direct children under any class name,
                    // their children only when the name starts with FT_.
                    const std::string cls = SceneHarness::className(g);
                    if (cls.rfind("FT_", 0) == 0) m_seen.insert(cls);
                }
            }
        }
    }
}

bool Monkey::inRound() const {
    engine::Scene* s = director()->getRunningScene();
    if (!s) return false;
    for (engine::Node* c : s->getChildren()) {
        const std::string cls = SceneHarness::className(c);
        for (const FT_StationDef* row : FT_StationRegistry::all()) {
            if (cls == row->rules.eventName) return true;
        }
    }
    return false;
}

std::vector<Monkey::Target> Monkey::targets() const {
    std::vector<Target> out;
    engine::Scene* scene = director()->getRunningScene();
    if (!scene) return out;
    const engine::TouchDispatcher* touches = director()->getTouchDispatcher();
    walk(scene, [&](engine::Node* n) {
        if (!shown(n)) return;
        const engine::Rect box = n->boundingBoxInWorld();
        const engine::Vec2 centre{box.origin.x + box.size.width / 2,
                                  box.origin.y + box.size.height / 2};
        // The first matching kind wins, so a menu item that also handles touches is tapped, not
        // dragged. Disabled items are left out, as are those of a disabled menu.
        if (auto* item = dynamic_cast<engine::MenuItem*>(n)) {
            auto* menu = dynamic_cast<engine::Menu*>(item->getParent());
            if (!item->isEnabled() || (menu && !menu->isEnabled())) return;
            const std::string image = n->resourceName();
            if (m_patient && image.find(kPauseButton) != std::string::npos) return;
            out.push_back({centre, image.empty() ? SceneHarness::className(n) : image, false});
        } else if (auto* button = dynamic_cast<engine::ControlButton*>(n)) {
            if (button->isEnabled()) out.push_back({centre, "control button", false});
        } else if (auto* handler = dynamic_cast<engine::TouchDelegate*>(n);
                   handler && !dynamic_cast<engine::Layer*>(n) && touches->hasDelegate(handler)) {
            // Layers are excluded above, so this leaves other nodes that are registered for
            // touches at this moment.
            out.push_back({centre, SceneHarness::className(n), true});
        }
    });
    return out;
}

engine::Vec2 Monkey::randomPoint() {
    const engine::Size canvas = director()->getWinSize();
    std::uniform_real_distribution<float> x(-10.0f, canvas.width + 10.0f);
    std::uniform_real_distribution<float> y(-10.0f, canvas.height + 10.0f);
    // Braces evaluate left to right, which fixes x as the first draw; the order of plain function
    // arguments could differ between compilers and change a seed's play.
    return {x(m_random), y(m_random)};
}

engine::Vec2 Monkey::jitter(engine::Vec2 p) {
    std::uniform_real_distribution<float> d(-6.0f, 6.0f);
    return {p.x + d(m_random), p.y + d(m_random)};
}

void Monkey::tap(engine::Vec2 p) {
    director()->queueTouch(engine::TouchPhase::Began, 0, p);
    // The finger stays down for one to three frames, and one more frame runs after the release
    // before the next action.
    step(1 + static_cast<int>(m_random() % 3));
    director()->queueTouch(engine::TouchPhase::Ended, 0, p);
    step(1);
}

void Monkey::drag(engine::Vec2 from, int steps) {
    note("drag from " + name(from) + ", " + std::to_string(steps) + " steps");
    director()->queueTouch(engine::TouchPhase::Began, 0, from);
    step(1);
    engine::Vec2 at = from;
    std::uniform_real_distribution<float> d(-25.0f, 25.0f);
    for (int i = 0; i < steps; ++i) {
        // A random walk of up to 25 units per axis and step, not clamped, so a long drag may leave
        // the canvas.
        at = {at.x + d(m_random), at.y + d(m_random)};
        director()->queueTouch(engine::TouchPhase::Moved, 0, at);
        step(1);
    }
    // Now and then the finger is lost rather than lifted.
    director()->queueTouch(
        m_random() % 8 == 0 ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended, 0, at);
    step(1);
}

// False means that nothing was tapped and no frame ran, so act can fall back to another target.
// That is the case off the map, without a favourite, or when the station is disabled or hidden.
bool Monkey::tapFavourite() {
    if (m_favourite < 0) return false;
    engine::Scene* scene = director()->getRunningScene();
    auto maps =
        scene ? SceneHarness::findByClass(scene, "FT_MapScene") : std::vector<engine::Node*>{};
    if (maps.empty()) return false;
    engine::Node* menu = maps.front()->getChildByTag(FT_MapScene::kPictureMenuTag);
    engine::Node* station = menu ? menu->getChildByTag(m_favourite) : nullptr;
    auto* item = dynamic_cast<engine::MenuItem*>(station);
    if (!item || !item->isEnabled() || !shown(item)) return false;
    // Taken before the tap, because the frames it runs may change the scene the item belongs to.
    const engine::Vec2 c = SceneHarness::centreOf(item);
    note("tap station " + std::to_string(m_favourite));
    tap(c);
    // Mostly lets the figure walk there; a tap on the way may change its mind.
    if (m_random() % 4 != 0) step(40);
    return true;
}

// Each path runs at least one frame, so callers that add up the result until a limit do come to an
// end.
int Monkey::act() {
    const std::uint64_t start = m_frame;
    const bool round = inRound();
    // Drawn once on entering a round and kept until the next entry; four rounds in five are
    // patient.
    if (round && !m_wasInRound) m_patient = m_random() % 5 != 0;
    m_wasInRound = round;

    // The limits below are cumulative, in thousandths: a roll of 600 is past 570 and under 650, so
    // it drags from a random point, which happens in 8% of actions.
    const unsigned roll = static_cast<unsigned>(m_random() % 1000);
    if (roll < 450) {
        if (m_random() % 3 != 0 && tapFavourite()) return static_cast<int>(m_frame - start);
        const auto all = targets();
        if (!all.empty()) {
            // The reference points into the local list, whose entries hold a position and a text
            // but no node, so it stays valid while the tap's frames change the scene.
            const Target& t = all[m_random() % all.size()];
            if (t.dragged) {
                drag(jitter(t.centre), 2 + static_cast<int>(m_random() % 30));
            } else {
                note("tap " + t.what + " at " + name(t.centre));
                tap(jitter(t.centre));
            }
        } else {
            step(1);
        }
    } else if (roll < 570) {
        const engine::Vec2 p = randomPoint();
        note("tap " + name(p));
        tap(p);
    } else if (roll < 650) {
        drag(randomPoint(), 1 + static_cast<int>(m_random() % 40));
    } else if (roll < 680) {
        // Impatient only: a patient child plays the round out.
        if (!round || !m_patient) {
            note("key back");
            director()->queueKeyBack();
        }
        step(1);
    } else if (roll < 695) {
        note("key menu");
        director()->queueKeyMenu();
        step(1);
    } else if (roll < 760) {
        std::uniform_real_distribution<float> g(-1.5f, 1.5f);
        // One tilt in four returns to the starting position instead of drawing new axes.
        if (m_random() % 4 == 0) {
            m_tilt[0] = m_tilt[1] = 0.0f;
            m_tilt[2] = -1.0f;
        } else {
            for (float& axis : m_tilt) axis = g(m_random);
        }
        note("tilt " + std::to_string(m_tilt[0]) + " " + std::to_string(m_tilt[1]));
        step(1 + static_cast<int>(m_random() % 60));
    } else if (roll < 775) {
        note("background");
        ft_enterBackground();
        // The game is still stepped between the two calls, so frames also run while it is in the
        // background.
        step(1 + static_cast<int>(m_random() % 30));
        note("foreground");
        ft_enterForeground();
        step(1);
    } else if (roll < 785) {
        note("surface lost");
        ft_startGame(m_widthPx, m_heightPx);
        step(1);
    } else if (roll < 985) {
        step(1 + static_cast<int>(m_random() % 40));
    } else if (round) {
        // Long enough for a round to run out.
        step(300 + static_cast<int>(m_random() % 1500));
    } else {
        // Outside a round waits stay at 1 to 120 frames, against 300 to 1799 in a round, about 5
        // to 30 seconds at 60 frames a second.
        step(1 + static_cast<int>(m_random() % 120));
    }
    return static_cast<int>(m_frame - start);
}

}  // namespace test
