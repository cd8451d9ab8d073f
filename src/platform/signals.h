// The signals that end the program in order: SIGINT, SIGTERM and SIGHUP are noted
// by a handler and acted on where the program can stop cleanly.
#pragma once

namespace korvanth {

/// Installs the handlers, without SA_RESTART, so that a waiting read returns.
void installSignalHandlers();

/// The signal that asked the program to end, or 0.
int pendingSignal();

/// Forgets a noted signal that was taken as a typed Ctrl+C.
void clearPendingSignal();

/// Throws Interruption when a signal has asked the program to end.
void endIfSignalled();

}  // namespace korvanth
