// The end of the program after a failure: the report line on the console, every
// destination closed, and a keystroke awaited when a person sits at the terminal.
#pragma once

#include "common/fatal_error.h"
#include "output/output_channel.h"
#include "platform/console.h"

namespace korvanth {

inline constexpr int failureExitStatus = 1;
inline constexpr int breakExitStatus = 130;

/// Writes the report of `failure` and closes every destination; returns the exit
/// status the program ends with.
int reportFatalError(Console& console, OutputChannel& channel, const FatalFailure& failure);

/// A run without the dialog: the report as one line on standard error, after the
/// program's name, and every destination closed; returns the exit status.
int reportFatalErrorOnStandardError(OutputChannel& channel, const FatalFailure& failure);

/// After a signal: every destination closed, what was held back written out first;
/// returns 128 plus the signal's number.
int endOnSignal(OutputChannel& channel, const Interruption& interruption);

}  // namespace korvanth
