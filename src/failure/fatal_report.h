// The end of the program after a failure: the report line on the console (or, for a
// scripted run, on standard error) and, when a person sits at the terminal, a keystroke
// awaited. The program's end closes the destinations between the two.
#pragma once

#include "common/fatal_error.h"
#include "platform/console.h"

namespace korvanth {

inline constexpr int failureExitStatus = 1;
inline constexpr int breakExitStatus = 130;

/// Running out of memory, wherever it happens: its report names no address.
inline constexpr FatalFailure outOfMemoryFailure{FatalError::OutOfMemory, CodeLocation::StartUpMemory};

/// Writes the report line of `failure` on the console.
void reportFatalError(Console& console, const FatalFailure& failure);

/// A run without the dialog: the report as one line on standard error, after the
/// program's name.
void reportFatalErrorOnStandardError(const FatalFailure& failure);

/// Awaits one key after the report when a person sits at the terminal; returns the exit
/// status the program ends with, that of a signal if one comes while the key is awaited.
int endAfterFailure(Console& console, const FatalFailure& failure);

/// 128 plus the signal's number.
int signalExitStatus(const Interruption& interruption);

}  // namespace korvanth
