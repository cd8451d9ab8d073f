#include "failure/fatal_report.h"

#include <time.h>

#include <string>

namespace korvanth {

namespace {

constexpr std::string_view moduleName = "VARLO   ";
constexpr std::string_view keyPrompt = "Hit any key to return to system";

// Closing must go on whatever the destination says now: the report is already out.
void closeEverything(OutputChannel& channel) {
    try {
        closeChannel(channel);
    } catch (const FatalFailure&) {
        closeChannel(channel);
    }
}

// Keys typed before the prompt appeared must not answer it.
void shortPause() {
    timespec pause{0, 300'000'000};
    nanosleep(&pause, nullptr);
}

void awaitKeystroke(Console& console) {
    consoleWrite(console, "\r\n");
    consoleWrite(console, keyPrompt);
    refreshConsole(console);
    shortPause();
    discardWaitingKeys(console);
    readKey(console);
    consoleWrite(console, "\r\n");
    refreshConsole(console);
}

// CR LF, the message, the module and the address, CR LF.
std::string fatalReportLine(const FatalFailure& failure) {
    std::string line = "\r\n";
    line += fatalErrorMessage(failure.error);
    if (failure.error != FatalError::OutOfMemory) {
        line += " in module ";
        line += moduleName;
        line += " at address ";
        line += codeLocationText(failure.location);
    }
    line += "\r\n";
    return line;
}

}  // namespace

int endOnSignal(OutputChannel& channel, const Interruption& interruption) {
    closeEverything(channel);
    return 128 + interruption.signalNumber;
}

int reportFatalError(Console& console, OutputChannel& channel, const FatalFailure& failure) {
    if (failure.error == FatalError::Break) {
        discardWaitingKeys(console);
        consoleWrite(console, fatalErrorMessage(FatalError::Break));
    } else {
        consoleWrite(console, fatalReportLine(failure));
    }
    refreshConsole(console);
    closeEverything(channel);
    if (console.mode == ConsoleMode::Screen && failure.error != FatalError::OutOfMemory) {
        // A signal while the prompt waits ends the program as it would anywhere else,
        // not by escaping the report.
        try {
            awaitKeystroke(console);
        } catch (const Interruption& interruption) {
            return endOnSignal(channel, interruption);
        }
    }
    return failure.error == FatalError::Break ? breakExitStatus : failureExitStatus;
}

}  // namespace korvanth
