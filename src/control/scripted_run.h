// A scripted run: one quadrant written with the command line's answers, without the
// title, the dialog or the question for another.
#pragma once

#include <string>
#include <vector>

#include "common/run_state.h"
#include "control/command_line.h"
#include "control/program_driver.h"

namespace korvanth {

/// The command line's answers as the dialog's rules settle them.
struct ScriptedAnswers {
    RunSettings settings;
    Destination destination = Destination::DiscFile;
    std::string fileName;  // of the disc file, unless the listing goes to standard output
    bool toStandardOutput = false;
    std::vector<std::string> notes;  // one line for each answer a rule changed
};

ScriptedAnswers scriptedAnswers(const CommandLine& line);

/// Runs the quadrant and returns the exit status; messages go to standard error. A
/// standard output that was closed at start is no place for the listing.
int runScripted(Program& program, const CommandLine& line, TimeOfDay clockTime,
                bool standardOutputClosedAtStart);

}  // namespace korvanth
