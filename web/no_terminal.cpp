// A page has no terminal: the engine's console there is always a stream with nowhere
// to go, so the terminal layer it would draw on is one that is never present.
#include "platform/terminal.h"

namespace korvanth {

bool standardStreamsAreTerminals() { return false; }

TerminalSize terminalSize() { return {}; }

bool startTerminal(std::string& reason) {
    reason = "no terminal in a web page";
    return false;
}

void drawScreen(const ScreenModel&) {}

Key readTerminalKey() { return {KeyKind::EndOfInput, 0}; }

void terminalBeep() {}

void discardTerminalInput() {}

void stopTerminal() {}

}  // namespace korvanth
