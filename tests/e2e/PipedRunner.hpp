#pragma once

// A runner process driven through `--script -`: the test writes script lines to its
// standard input and reads the `dump -` lines from its standard output, so it can decide
// what to do next from what the game shows, as a player would.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace test {

class PipedRunner {
public:
    PipedRunner() = default;
    PipedRunner(const PipedRunner&) = delete;
    PipedRunner& operator=(const PipedRunner&) = delete;
    ~PipedRunner() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            finish();
        }
    }

    /// Starts `program args... --script -` in `dir`, its error output going to `errFile`.
    bool start(const std::filesystem::path& program, std::vector<std::string> args,
               const std::filesystem::path& dir, const std::filesystem::path& errFile) {
        // A runner that has stopped must not take the test down with it on the next write.
        ::signal(SIGPIPE, SIG_IGN);
        int in[2];
        int out[2];
        if (::pipe(in) != 0) return false;
        if (::pipe(out) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return false;
        }
        args.insert(args.begin(), program.string());
        args.emplace_back("--script");
        args.emplace_back("-");
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) ::dup2(err, STDERR_FILENO);
            for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
            if (::chdir(dir.c_str()) != 0) ::_exit(127);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        if (m_pid < 0) {
            ::close(in[1]);
            ::close(out[0]);
            return false;
        }
        m_toRunner = ::fdopen(in[1], "w");
        m_fromRunner = ::fdopen(out[0], "r");
        return m_toRunner && m_fromRunner;
    }

    /// One script line ("FRAME COMMAND ARGS").
    void send(const std::string& line) {
        if (!m_toRunner) return;
        std::fputs(line.c_str(), m_toRunner);
        std::fputc('\n', m_toRunner);
        std::fflush(m_toRunner);
    }

    /// Asks for the state at the start of `frame` and waits for it; null when the runner
    /// has stopped. With `logsSince`, the audio and host logs hold only the entries from
    /// that script frame on.
    std::optional<nlohmann::json> dumpAt(std::uint64_t frame,
                                         std::optional<std::uint64_t> logsSince = std::nullopt) {
        send(std::to_string(frame) +
             (logsSince ? " dump-since " + std::to_string(*logsSince) + " -" : " dump -"));
        std::string line;
        int ch = 0;
        while (m_fromRunner && (ch = std::fgetc(m_fromRunner)) != EOF) {
            if (ch != '\n') {
                line.push_back(static_cast<char>(ch));
                continue;
            }
            if (!line.empty() && line[0] == '{') return nlohmann::json::parse(line);
            line.clear();
        }
        return std::nullopt;
    }

    /// Ends the script and waits for the runner; its exit code, or -1.
    int finish() {
        if (m_toRunner) std::fclose(m_toRunner);
        m_toRunner = nullptr;
        if (m_fromRunner) {
            while (std::fgetc(m_fromRunner) != EOF) {
            }
            std::fclose(m_fromRunner);
            m_fromRunner = nullptr;
        }
        int status = 0;
        if (m_pid > 0 && ::waitpid(m_pid, &status, 0) == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        m_pid = -1;
        return -1;
    }

private:
    pid_t m_pid = -1;
    std::FILE* m_toRunner = nullptr;
    std::FILE* m_fromRunner = nullptr;
};

}  // namespace test
