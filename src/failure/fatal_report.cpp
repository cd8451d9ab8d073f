#include "failure/fatal_report.h"

#include <unistd.h>

#include <string>

namespace korvanth {

namespace {

constexpr std::string_view moduleName = "VARLO   ";
constexpr std::string_view keyPrompt = "Hit any key to return to system";

// Keys typed before the prompt appeared must not answer it.
constexpr int pauseBeforeTheKeyMilliseconds = 300;

void awaitKeystroke(Console& console) {
    consoleWrite(console, "\r\n");
    consoleWrite(console, keyPrompt);
    refreshConsole(console);
    console.devices.pause(pauseBeforeTheKeyMilliseconds);
    discardWaitingKeys(console);
    readKey(console);
    consoleWrite(console, "\r\n");
    refreshConsole(console);
}

// The message, and where it happened unless memory ran out.
std::string reportText(const FatalFailure& failure) {
    std::string text(fatalErrorMessage(failure.error));
    if (failure.error != FatalError::OutOfMemory) {
        text += " in module ";
        text += moduleName;
        text += " at address ";
        text += codeLocationText(failure.location);
    }
    return text;
}

// CR LF, the message, the module and the address, CR LF.
std::string fatalReportLine(const FatalFailure& failure) { return "\r\n" + reportText(failure) + "\r\n"; }

}  // namespace

void reportFatalErrorOnStandardError(const FatalFailure& failure) {
    const std::string line = "korvanth: " + reportText(failure) + "\n";
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

int signalExitStatus(const Interruption& interruption) { return 128 + interruption.signalNumber; }

void reportFatalError(Console& console, const FatalFailure& failure) {
    if (failure.error == FatalError::Break) {
        discardWaitingKeys(console);
        consoleWrite(console, fatalErrorMessage(FatalError::Break));
    } else {
        consoleWrite(console, fatalReportLine(failure));
    }
    refreshConsole(console);
}

int endAfterFailure(Console& console, const FatalFailure& failure) {
    if (console.mode == ConsoleMode::Screen && failure.error != FatalError::OutOfMemory) {
        // A signal while the prompt waits ends the program as it would anywhere else,
        // not by escaping the report.
        try {
            awaitKeystroke(console);
        } catch (const Interruption& interruption) {
            return signalExitStatus(interruption);
        }
    }
    return failure.error == FatalError::Break ? breakExitStatus : failureExitStatus;
}

}  // namespace korvanth
