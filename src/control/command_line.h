// korvanth's options: its row of the option table for each, and what they ask for.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/option_table.h"
#include "common/run_state.h"

namespace korvanth {

/// A number answer as typed and as the dialog's number rules read it.
struct NumberOption {
    std::string typed;
    float value = 0;
};

/// What the command line asks for; an answer not given stays empty.
struct CommandLine {
    std::optional<TimeOfDay> seed;
    std::optional<NumberOption> quadrant;
    std::optional<std::string> output;  // as the text rules read it; "-" is standard output
    bool printer = false;
    std::optional<NumberOption> sectors;
    std::optional<NumberOption> lowest;
    std::optional<NumberOption> highest;
    std::optional<std::string> style;
    bool quiet = false;
    bool help = false;
    bool version = false;
    bool scripted = false;  // an answer was given: one quadrant without the dialog
};

struct CommandLineParse {
    bool ok = false;
    CommandLine line;
    std::string error;  // one line naming the option, without the program's name
};

/// Reads the arguments, the program's name excluded.
CommandLineParse parseCommandLine(const std::vector<std::string>& arguments);

/// The usage and every option, as --help prints it.
std::string usageText();

/// The name of `--output` that stands for standard output.
inline constexpr std::string_view standardOutputName = "-";

/// HH:MM:SS or HH:MM:SS.hh within the day, the hour also of one digit; nothing for any
/// other form.
std::optional<TimeOfDay> parseTimeOfDay(std::string_view text);

/// HH:MM:SS.hh, the form that --seed reads back.
std::string timeOfDayText(TimeOfDay time);

}  // namespace korvanth
