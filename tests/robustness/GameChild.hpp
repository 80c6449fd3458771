#pragma once

// Runs a piece of the whole game in a child process, so that a crash, a sanitizer report or
// a kill ends only the child, and the test that forked it can say which seed it was.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

namespace test {

class GameChild {
public:
    /// Forks; the child runs `body` and leaves with its answer as exit code (never
    /// returning here). False when the fork failed.
    bool start(const std::function<int()>& body);
    /// Waits for the child. Empty when it exited with 0, else what ended it.
    std::string wait();
    [[nodiscard]] pid_t pid() const { return m_pid; }

    /// The game started headless as a host starts it, on a surface of the given size, with
    /// the store in `dataDir` (filled with `store` first) and the game's random numbers
    /// seeded. For the child only: the process keeps the game for the rest of its life.
    static void startGame(int widthPx, int heightPx, const std::string& dataDir,
                          std::uint32_t seed);

private:
    pid_t m_pid = -1;
};

}  // namespace test
