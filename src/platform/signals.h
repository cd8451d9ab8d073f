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

/// Waits until `fd` has input (or has ended) or any signal arrives; false when a
/// signal that ends the program was noted. A signal arriving between the check and
/// the wait still ends the wait.
bool waitForInputOrSignal(int fd);

}  // namespace korvanth
