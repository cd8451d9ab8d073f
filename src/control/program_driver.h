// The life of the program: the title, then run after run until the user says no.
#pragma once

#include "common/run_state.h"
#include "generation/random_source.h"
#include "output/output_channel.h"
#include "platform/console.h"

namespace korvanth {

/// The whole state of the program.
struct Program {
    Devices& devices;
    Console console{devices};
    RandomSource random{};
    OutputChannel channel{devices};
    RunState run{};
};

/// Runs the program to its end, its random source seeded from the time of day given;
/// returns its exit status.
int runProgram(Program& program, TimeOfDay seedTime);

}  // namespace korvanth
