// The console the program talks through: an 80 by 25 screen drawn on the terminal
// (screen mode), or plain standard input and output when either is redirected
// (stream mode). In screen mode the keys come from, and the screen is shown on, the
// devices the console was given.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor_io.h"
#include "platform/devices.h"
#include "platform/keys.h"
#include "platform/screen_model.h"

namespace korvanth {

enum class ConsoleMode { Stream, Screen };

// Every field but the devices has a default, so that `Console{devices}` is a whole
// stream console.
struct Console {
    Devices& devices;
    ConsoleMode mode = ConsoleMode::Stream;
    ScreenModel screen{};
    int streamColumn = 1;  // stream mode: characters since the last line end
    int inFd = 0;
    int outFd = 1;              // stream mode; -1 shows nothing, for a run without a screen
    std::string streamInput{};  // stream mode: read but not yet taken, at most one read
    bool streamEnded = false;
    std::optional<Waiting> outWaiting{};  // how outFd is written, found at the first write
    bool terminalEchoes = false;          // stream mode on a terminal, which shows each typed reply itself
};

/// The column at which the next character lands (1 to 81).
int consoleColumn(const Console& console);

/// Printable characters and CR LF line ends, as the print rules produce them.
void consoleWrite(Console& console, std::string_view bytes);

void setColours(Console& console, int foreground, int background, int border);
void clearScreen(Console& console);

/// Screen mode: the next key.
Key readKey(Console& console);
void beep(Console& console);
void discardWaitingKeys(Console& console);

/// Stream mode: one line of input without its LF (and a CR before it), at most 255
/// characters kept; nothing when input ended before the line was complete.
std::optional<std::string> readReplyLine(Console& console);

/// Stream mode: the reply after its prompt, with its line end when it was entered, so
/// that the output reads as the screen would have shown it; nothing where the terminal
/// has shown the typing already.
void echoReply(Console& console, std::string_view reply, bool entered);

/// Shows what changed in screen mode; nothing in stream mode.
void refreshConsole(Console& console);

}  // namespace korvanth
