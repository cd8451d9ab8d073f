#include "failure/fatal_report.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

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

// A report line is built in place: after memory ran out there may be none to build it in.
struct ReportText {
    std::array<char, 128> bytes;  // left unset: only what size counts is read
    std::size_t size = 0;
};

void append(ReportText& text, std::string_view piece) {
    const std::size_t taken = std::min(piece.size(), text.bytes.size() - text.size);
    std::copy_n(piece.data(), taken, text.bytes.data() + text.size);
    text.size += taken;
}

std::string_view textOf(const ReportText& text) { return {text.bytes.data(), text.size}; }

// The message, and where it happened unless memory ran out, between `before` and `after`.
ReportText reportText(const FatalFailure& failure, std::string_view before, std::string_view after) {
    ReportText text;
    append(text, before);
    append(text, fatalErrorMessage(failure.error));
    if (failure.error != FatalError::OutOfMemory) {
        append(text, " in module ");
        append(text, moduleName);
        append(text, " at address ");
        append(text, codeLocationText(failure.location));
    }
    append(text, after);
    return text;
}

}  // namespace

void reportFatalErrorOnStandardError(const FatalFailure& failure) {
    const ReportText line = reportText(failure, "korvanth: ", "\n");
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, line.bytes.data(), line.size);
}

int signalExitStatus(const Interruption& interruption) { return 128 + interruption.signalNumber; }

void reportFatalError(Console& console, const FatalFailure& failure) {
    if (failure.error == FatalError::Break) {
        discardWaitingKeys(console);
        consoleWrite(console, fatalErrorMessage(FatalError::Break));
    } else {
        // CR LF, the message, the module and the address, CR LF.
        consoleWrite(console, textOf(reportText(failure, "\r\n", "\r\n")));
    }
    refreshConsole(console);
}

int endAfterFailure(Console& console, const FatalFailure& failure) {
    if (console.mode == ConsoleMode::Screen) {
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
