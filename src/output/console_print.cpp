#include "output/console_print.h"

#include <string>

#include "output/print_formatter.h"

namespace korvanth {

namespace {

// The console's column is its cursor's, so the print state is made afresh each time.
PrintState consolePrintState(const Console& console) {
    PrintState state{console.mode == ConsoleMode::Screen ? consoleScreenRules : consoleStreamRules};
    state.printColumn = consoleColumn(console);
    return state;
}

}  // namespace

void consolePrintText(Console& console, std::string_view text) {
    PrintState state = consolePrintState(console);
    std::string bytes;
    printText(state, text, bytes);
    consoleWrite(console, bytes);
}

void consoleEndLine(Console& console) {
    PrintState state = consolePrintState(console);
    std::string bytes;
    endPrintLine(state, bytes);
    consoleWrite(console, bytes);
}

void writeConsoleLine(Console& console, std::string_view text) {
    consolePrintText(console, text);
    consoleEndLine(console);
    refreshConsole(console);
}

}  // namespace korvanth
