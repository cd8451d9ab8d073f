// The questions of one run, which fill its settings.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/run_state.h"
#include "output/output_channel.h"
#include "platform/console.h"

namespace korvanth {

/// Asks the common questions, then the disc or the printer group; the channel is opened
/// for the destination answered, on the disc path as soon as the file's name is.
void askSettings(Console& console, RunSettings& settings, OutputChannel& channel);

/// The rules of the questions: the reply, or the question's default when the reply is
/// out of range. Anything else that sets these values applies the same rules.
float quadrantNumberOrDefault(float reply);
float sectorCountOrDefault(float reply);
float lowestValueOrDefault(float reply);
/// Its default is raised to ten above the lowest value when it is not above it.
float highestValueOrDefault(float reply, float lowestValue);
/// The typed name, or the default name for the empty reply.
std::string fileNameOrDefault(const std::string& reply);
/// The page length of the print style the reply names; the standard page for any
/// other reply.
float pageLengthForStyle(const std::string& reply);
/// Whether the reply names one of the print styles.
bool namesPrintStyle(const std::string& reply);

/// A question as the dialog asks it: its prompt, with the default in angle brackets,
/// and that default as a reply.
struct AskedQuestion {
    std::string prompt;
    std::string defaultReply;
};

/// The dialog's words as it writes them, the disc group's wording, for a face of the
/// program that asks the same questions.
struct DialogText {
    AskedQuestion quadrant, sectors, lowest, highest, style;
    std::string_view destinationQuestion;
    std::string_view destinationPrompt;
    std::array<std::string_view, 2> highestNote;
};
DialogText dialogText();

}  // namespace korvanth
