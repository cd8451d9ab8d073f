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

/// Waits until `fd` is ready for `events`, or has failed (the next call on it says how),
/// or `timeoutMilliseconds` have passed (-1: no limit); a negative `fd` only waits for
/// the time, and without one is ready (its call fails) at once. A signal that ends the
/// program ends the waiting: the result is then whether `fd` is ready at once. As
/// above, a signal arriving just before the wait still ends it.
bool waitUntilReady(int fd, short events, int timeoutMilliseconds = -1);

/// The terminal the program's keys come from, -1 for none: a wait in waitUntilReady
/// ends when it hangs up, as on SIGHUP (which goes only to the session's leader). In raw
/// mode, where Ctrl+C is a key and not a signal, `typedBreak` takes the keys waiting
/// there and tells whether a Ctrl+C was among them: the wait then ends as on SIGINT.
void watchTerminal(int fd, bool (*typedBreak)());

}  // namespace korvanth
