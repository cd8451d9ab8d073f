// A private tmux server with one pane running a command, for tests that drive the
// program through a real terminal: keys in, the pane's text (and colours) out.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>

namespace korvanth::testing {

/// The text in single quotes for sh, any quote inside it escaped.
inline std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char character : text) {
        if (character == '\'') {
            quoted += "'\\''";
        } else {
            quoted += character;
        }
    }
    return quoted + "'";
}

/// Runs a shell command and returns its standard output.
inline std::string commandOutput(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    pclose(pipe);
    return output;
}

/// Runs a shell command, its output dropped; the status as std::system gives it.
inline int runQuietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

inline bool tmuxInstalled() { return runQuietly("command -v tmux") == 0; }

/// Polls until the condition holds; false when it still fails after the timeout.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

struct TmuxSession {
    std::string server;      // the -L socket name, private to this session
    std::string statusFile;  // where the command's exit status lands
    std::string socketPath;  // left behind by kill-server, so removed by hand
    bool started = false;

    /// Starts the server with one detached pane of the given size running `command`
    /// under sh. The pane stays open after the command ends (tmux's own dead-pane
    /// notice would scroll the last screen), so its last screen can still be read.
    TmuxSession(const std::string& command, int columns = 80, int rows = 25) {
        static int sessionCount = 0;
        server = "korvanth-" + std::to_string(getpid()) + "-" + std::to_string(++sessionCount);
        statusFile = (std::filesystem::temp_directory_path() / (server + ".status")).string();
        std::filesystem::remove(statusFile);
        std::string wrapped =
            "(" + command + "\n); echo $? > " + shellQuoted(statusFile) + "; exec sleep 100000";
        started = runQuietly(tmux("new-session -d -x ") + std::to_string(columns) + " -y " +
                             std::to_string(rows) + " " + shellQuoted(wrapped)) == 0;
        if (started) socketPath = commandOutput(tmux("display-message -p '#{socket_path}'"));
        if (!socketPath.empty() && socketPath.back() == '\n') socketPath.pop_back();
    }

    ~TmuxSession() {
        if (started) runQuietly(tmux("kill-server"));
        std::error_code ignored;
        std::filesystem::remove(statusFile, ignored);
        if (!socketPath.empty()) std::filesystem::remove(socketPath, ignored);
    }

    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    /// The tmux command line talking to this session's server.
    std::string tmux(const std::string& arguments) const {
        return "tmux -L " + shellQuoted(server) + " -f /dev/null " + arguments;
    }

    /// Key names as tmux knows them: Left, C-c, Enter, F1, M-x...
    void sendKeys(std::initializer_list<std::string> keys) const {
        std::string command = tmux("send-keys -t 0");
        for (const std::string& key : keys) {
            command += ' ';
            command += shellQuoted(key);
        }
        runQuietly(command);
    }

    /// Text typed as it stands, with no key names looked up.
    void sendText(const std::string& text) const {
        runQuietly(tmux("send-keys -t 0 -l -- ") + shellQuoted(text));
    }

    /// The pane's visible text, one line per row; with colours, the SGR sequences too
    /// and the trailing blanks, whose colours matter.
    std::string capture(bool withColours = false) const {
        return commandOutput(tmux(withColours ? "capture-pane -p -e -N -t 0" : "capture-pane -p -t 0") +
                             " 2>/dev/null");
    }

    bool waitForText(const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const {
        return waitUntil([&] { return capture().find(text) != std::string::npos; }, timeout);
    }

    void resize(int columns, int rows) const {
        runQuietly(tmux("resize-window -t 0 -x ") + std::to_string(columns) + " -y " + std::to_string(rows));
    }

    /// The command's exit status once it has ended, waiting up to the timeout.
    std::optional<int> exitStatus(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const {
        std::optional<int> status;
        waitUntil(
            [&] {
                std::ifstream in(statusFile);
                int value = 0;
                if (!(in >> value)) return false;
                status = value;
                return true;
            },
            timeout);
        return status;
    }
};

}  // namespace korvanth::testing
