// A private tmux server with one pane running a shell command, for tests that drive a
// program through a real terminal: keys in, the pane's text (and colours) out. Every
// tmux command goes through the process launcher.
#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "support/process_launcher.h"

namespace korvanth::testing {

inline bool tmuxInstalled() { return !findOnPath("tmux").empty(); }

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
        const std::string wrapped =
            "(" + command + "\n); echo $? > " + shellQuoted(statusFile) + "; exec sleep 100000";
        started =
            tmux({"new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows), wrapped})
                .exitStatus == 0;
        if (started) socketPath = query("#{socket_path}");
    }

    ~TmuxSession() {
        if (started) tmux({"kill-server"});
        std::error_code ignored;
        std::filesystem::remove(statusFile, ignored);
        if (!socketPath.empty()) std::filesystem::remove(socketPath, ignored);
    }

    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    /// A tmux command on this session's server.
    RunResult tmux(std::vector<std::string> arguments) const {
        Launch launch;
        launch.command = {"tmux", "-L", server, "-f", "/dev/null"};
        launch.command.insert(launch.command.end(), arguments.begin(), arguments.end());
        return run(launch, std::chrono::milliseconds(10000));
    }

    /// A format of the pane's (`#{cursor_x}`, say) as tmux expands it, on one line.
    std::string query(const std::string& format) const {
        std::string reply = tmux({"display-message", "-p", "-t", "0", format}).output;
        if (!reply.empty() && reply.back() == '\n') reply.pop_back();
        return reply;
    }

    /// Key names as tmux knows them: Left, C-c, Enter, F1, M-x...
    void sendKeys(std::initializer_list<std::string> keys) const {
        std::vector<std::string> arguments{"send-keys", "-t", "0"};
        arguments.insert(arguments.end(), keys.begin(), keys.end());
        tmux(arguments);
    }

    /// Text typed as it stands, with no key names looked up.
    void sendText(const std::string& text) const { tmux({"send-keys", "-t", "0", "-l", "--", text}); }

    /// The pane's visible text, one line per row; with colours, the SGR sequences too
    /// and the trailing blanks, whose colours matter.
    std::string capture(bool withColours = false) const {
        return withColours ? tmux({"capture-pane", "-p", "-e", "-N", "-t", "0"}).output
                           : tmux({"capture-pane", "-p", "-t", "0"}).output;
    }

    /// The pane's visible rows, trailing blanks dropped.
    std::vector<std::string> rows() const { return splitLines(capture()); }

    /// Polls the pane, less often than a plain condition: every look starts tmux.
    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const {
        return waitUntil(condition, timeout, std::chrono::milliseconds(20));
    }

    bool waitForText(const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const {
        return waitFor([&] { return capture().find(text) != std::string::npos; }, timeout);
    }

    void resize(int columns, int rows) const {
        tmux({"resize-window", "-t", "0", "-x", std::to_string(columns), "-y", std::to_string(rows)});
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
