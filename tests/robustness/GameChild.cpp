/*
 * Forks a child process to run a piece of the game and turns the way it ended into a short text
 * for the parent. One object follows one child at a time through its pid.
 */
#include "GameChild.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "engine/assets/FileUtils.hpp"
#include "engine/core/Director.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/RecordingRenderer.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "shell/startup/GameStartup.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace test {

bool GameChild::start(const std::function<int()>& body) {
    // Text still buffered at the fork would be copied into the child and come out twice.
    std::fflush(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        const int code = body();
        // _exit doesn't flush stdio, so the child's last output would be lost without this.
        std::fflush(nullptr);
        // No exit handlers: the game's singletons live to the end of the process.
        ::_exit(code);
    }
    return m_pid > 0;
}

std::string GameChild::wait() {
    int status = 0;
    if (m_pid <= 0 || ::waitpid(m_pid, &status, 0) != m_pid) return "lost the child";
    // A reaped pid may be reused by the system, so a second wait answers "lost the child" instead.
    m_pid = -1;
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status) == 0 ? "" : "exit code " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

void GameChild::startGame(int widthPx, int heightPx, const std::string& dataDir,
                          std::uint32_t seed) {
    static engine::RecordingRenderer renderer;  // draws every frame, keeps only the last
    engine::setLogSink([](const std::string&) {});
    engine::FileUtils::shared().setResourceRoot(FT_RESOURCES_DIR);
    engine::KeyValueStore::setSharedDirectory(dataDir);
    engine::Director::getInstance()->setRenderer(&renderer);
    FitnessUtil::seedRandom(seed);
    ft_startGame(widthPx, heightPx);
}

}  // namespace test
