#pragma once

// Plays the whole running game at random from a seed, as a restless child would: taps (most
// of them on the buttons the scene shows), drags, the back and menu keys, tilts, trips to the
// background and lost drawing surfaces, and waits long enough for rounds to run out. The same
// seed always plays the same game.

#include <cstdint>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Geometry.hpp"

namespace engine {
class Node;
}

namespace test {

class Monkey {
public:
    /// Plays the game started by `ft_startGame` on a surface of the given size (a lost
    /// surface calls it again, as the host does). `favourite`: the station (0 to 7) that
    /// most of its taps on the map go to, or -1.
    Monkey(std::uint64_t seed, int favourite, int widthPx, int heightPx);

    /// One action and the frames it takes; returns how many frames ran.
    int act();

    /// Scenes and overlays seen so far, by class name ("StartScene", "FT_GameOver", a
    /// station's scene class).
    [[nodiscard]] const std::set<std::string>& seen() const { return m_seen; }
    /// The last actions, oldest first, one per line.
    [[nodiscard]] std::string recentActions() const;

private:
    struct Target {
        engine::Vec2 centre;
        std::string what;
        bool dragged;  // a touch handler of its own (a sprite to drag), not a button
    };

    void step(int frames);
    void note(std::string action);
    [[nodiscard]] std::vector<Target> targets() const;
    [[nodiscard]] engine::Vec2 randomPoint();
    [[nodiscard]] engine::Vec2 jitter(engine::Vec2 p);
    [[nodiscard]] bool inRound() const;
    void tap(engine::Vec2 p);
    void drag(engine::Vec2 from, int steps);
    bool tapFavourite();

    std::mt19937_64 m_random;
    int m_favourite;
    int m_widthPx;
    int m_heightPx;
    bool m_patient = true;      // in this round, leaves the pause button alone
    bool m_wasInRound = false;  // to pick the patience anew for each round
    float m_tilt[3] = {0.0f, 0.0f, -1.0f};
    std::uint64_t m_frame = 0;
    std::set<std::string> m_seen;
    std::deque<std::string> m_recent;
};

}  // namespace test
