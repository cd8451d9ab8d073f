/*
 * Puts a question on the console and asks it again until the reply reads as a number or a text. A
 * screen reply comes from the line editor, a stream reply from a line read and echoed here. Either
 * way a break or the end of input leaves as a FatalFailure, so the asking loops see only finished
 * replies.
 */
#include "control/console_prompt.h"

#include <optional>

#include "common/fatal_error.h"
#include "control/reply_editor.h"
#include "control/reply_rules.h"
#include "output/console_print.h"

namespace korvanth {

namespace {

constexpr char breakCode = 3;

std::string readStreamReply(Console& console) {
    std::optional<std::string> line = readReplyLine(console);
    if (!line) {
        throw FatalFailure{FatalError::InputPastEndOfFile, CodeLocation::ConsoleRead};
    }
    // The break code counts only as the line's last character, and is taken off so that the echo
    // holds just the text before it.
    if (!line->empty() && line->back() == breakCode) {
        line->pop_back();
        echoReply(console, *line, false);
        throw FatalFailure{FatalError::Break, CodeLocation::ConsoleBreak};
    }
    echoReply(console, *line, true);
    return *line;
}

std::string readScreenReply(Console& console) {
    EditedReply reply = editReply(console);
    if (reply.end == ReplyEnd::Break) {
        throw FatalFailure{FatalError::Break, CodeLocation::ConsoleBreak};
    }
    return std::move(reply.text);
}

std::string promptAndRead(Console& console, std::string_view prompt) {
    printText(console, prompt);
    return console.mode == ConsoleMode::Screen ? readScreenReply(console) : readStreamReply(console);
}

void redoFromStart(Console& console, bool overflow) {
    endLine(console);
    if (overflow) {
        writeConsoleLine(console, "Overflow");
    }
    writeConsoleLine(console, "Redo from start");
}

}  // namespace

float askNumber(Console& console, std::string_view prompt) {
    for (;;) {
        const NumberReply reply = parseNumberReply(promptAndRead(console, prompt));
        if (reply.outcome == NumberReply::Outcome::Value) {
            return reply.value;
        }
        redoFromStart(console, reply.outcome == NumberReply::Outcome::Overflow);
    }
}

std::string askText(Console& console, std::string_view prompt) {
    for (;;) {
        // Enter alone passes as an empty text, so an empty answer does not ask again.
        std::optional<std::string> reply = parseTextReply(promptAndRead(console, prompt));
        if (reply) {
            return std::move(*reply);
        }
        redoFromStart(console, false);
    }
}

}  // namespace korvanth
