#include "output/console_print.h"

#include <string>

#include "output/print_rules.h"

namespace korvanth {

namespace {

// The console's column is its cursor's, so the print state is made afresh each time.
PrintState consolePrintState(const Console& console) {
    PrintState state{console.mode == ConsoleMode::Screen ? consoleScreenRules : consoleStreamRules};
    state.printColumn = consoleColumn(console);
    return state;
}

}  // namespace

void printText(Console& console, std::string_view text) {
    PrintState state = consolePrintState(console);
    std::string bytes;
    printText(state, text, bytes);
    consoleWrite(console, bytes);
}

void endLine(Console& console) {
    PrintState state = consolePrintState(console);
    std::string bytes;
    endLine(state, bytes);
    consoleWrite(console, bytes);
}

void writeConsoleLine(Console& console, std::string_view text) {
    printText(console, text);
    endLine(console);
    refreshConsole(console);
}

}  // namespace korvanth
