#include "platform/console.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/descriptor_io.h"
#include "platform/signals.h"

namespace korvanth {

namespace {

constexpr std::size_t replyLineLimit = 255;
constexpr char breakCode = 3;

void advanceStreamColumn(Console& console, std::string_view bytes) {
    for (char byte : bytes) {
        if (byte == '\r' || byte == '\n') {
            console.streamColumn = 1;
        } else if (static_cast<unsigned char>(byte) >= 32) {
            ++console.streamColumn;
        }
    }
}

// One read(2) into the waiting input; the end (or an error) is remembered so that it
// is never read again.
void readMoreInput(Console& console) {
    char buffer[4096];
    for (;;) {
        // An interrupt while a reply is awaited is the user's Ctrl+C; any other signal
        // ends the program in order.
        if (pendingSignal() == SIGINT) {
            clearPendingSignal();
            console.streamInput += "\x03\n";
            return;
        }
        endIfSignalled();
        if (!waitForInputOrSignal(console.inFd)) {
            continue;
        }
        const ssize_t got = ::read(console.inFd, buffer, sizeof buffer);
        if (got > 0) {
            console.streamInput.append(buffer, static_cast<std::size_t>(got));
            return;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        console.streamEnded = true;
        return;
    }
}

// What the reply rules need of one line: its first characters, with room for the CR of
// a CR LF end, and whether a Ctrl+C came. Everything else of the line is dropped as it
// arrives, so that an endless line costs neither memory nor a rescan of what came before.
struct LineSoFar {
    std::string kept;
    bool broken = false;  // a Ctrl+C ends the line wherever it stands
    bool started = false;
};

constexpr std::size_t keptLineLimit = replyLineLimit + 1;

void takeLinePart(LineSoFar& line, std::string_view part) {
    line.started = line.started || !part.empty();
    if (line.broken) {
        return;
    }
    const std::size_t breakAt = part.find(breakCode);
    if (breakAt != std::string_view::npos) {
        part = part.substr(0, breakAt);
        line.broken = true;
    }
    const std::size_t room = keptLineLimit - std::min(line.kept.size(), keptLineLimit);
    line.kept.append(part.substr(0, room));
}

// A Ctrl+C survives the length limit: the line then ends in the code 3 after at most
// 255 characters.
std::string shapeReplyLine(LineSoFar line) {
    if (!line.broken && !line.kept.empty() && line.kept.back() == '\r') {
        line.kept.pop_back();
    }
    if (line.kept.size() > replyLineLimit) {
        line.kept.resize(replyLineLimit);
    }
    if (line.broken) {
        line.kept.push_back(breakCode);
    }
    return std::move(line.kept);
}

}  // namespace

int consoleColumn(const Console& console) {
    return console.mode == ConsoleMode::Screen ? console.screen.cursorColumn : console.streamColumn;
}

void consoleWrite(Console& console, std::string_view bytes) {
    if (console.mode == ConsoleMode::Screen) {
        screenWrite(console.screen, bytes);
        refreshConsole(console);
        return;
    }
    // A failed write has nowhere to be reported: the console is where reports go. One
    // that stopped waiting for a signal ends the program, as the signal asked.
    if (console.outFd >= 0) {
        if (!console.outWaiting) console.outWaiting = waitingFor(console.outFd);
        if (writeAll(console.outFd, bytes, *console.outWaiting).error == EINTR) endIfSignalled();
    }
    advanceStreamColumn(console, bytes);
}

void setColours(Console& console, int foreground, int background, int border) {
    console.screen.foreground = foreground;
    console.screen.background = background;
    console.screen.border = border;
    refreshConsole(console);
}

void clearScreen(Console& console) {
    if (console.mode == ConsoleMode::Screen) {
        screenClear(console.screen);
        refreshConsole(console);
    }
}

Key readKey(Console& console) { return console.devices.readKey(); }

void beep(Console& console) { console.devices.beep(); }

void discardWaitingKeys(Console& console) { console.devices.discardWaitingKeys(); }

std::optional<std::string> readReplyLine(Console& console) {
    LineSoFar line;
    for (;;) {
        const std::string_view waiting = console.streamInput;
        const std::size_t lineEnd = waiting.find('\n');
        if (lineEnd != std::string_view::npos) {
            takeLinePart(line, waiting.substr(0, lineEnd));
            console.streamInput.erase(0, lineEnd + 1);
            return shapeReplyLine(std::move(line));
        }
        takeLinePart(line, waiting);
        console.streamInput.clear();
        if (console.streamEnded) {
            // A last line without its LF still counts; only nothing at all is the end.
            if (!line.started) {
                return std::nullopt;
            }
            return shapeReplyLine(std::move(line));
        }
        readMoreInput(console);
    }
}

void echoReply(Console& console, std::string_view reply, bool entered) {
    if (console.terminalEchoes) {
        // The terminal's echo of the Enter ended the line.
        if (entered) console.streamColumn = 1;
        return;
    }
    consoleWrite(console, reply);
    if (entered) consoleWrite(console, "\r\n");
}

void refreshConsole(Console& console) {
    if (console.mode == ConsoleMode::Screen) console.devices.draw(console.screen);
}

}  // namespace korvanth
