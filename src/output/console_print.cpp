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

// The text and its line end go to the console in one write.
void writeConsoleLine(Console& console, std::string_view text) { writeConsoleLines(console, {&text, 1}); }

void writeConsoleLines(Console& console, std::span<const std::string_view> texts) {
    PrintState state = consolePrintState(console);
    std::string bytes;
    for (std::string_view text : texts) {
        printText(state, text, bytes);
        endLine(state, bytes);
    }
    consoleWrite(console, bytes);
    refreshConsole(console);
}

}  // namespace korvanth
