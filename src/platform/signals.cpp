#include "platform/signals.h"

#include <poll.h>
#include <signal.h>

#include "common/fatal_error.h"

namespace korvanth {

namespace {

volatile sig_atomic_t noted = 0;

void noteSignal(int signalNumber) { noted = signalNumber; }

}  // namespace

void installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaction(signalNumber, &action, nullptr);
}

int pendingSignal() { return noted; }

void clearPendingSignal() { noted = 0; }

void endIfSignalled() {
    if (noted != 0) throw Interruption{noted};
}

bool waitForInputOrSignal(int fd) {
    // The signals stay blocked from the check until ppoll unblocks them atomically.
    sigset_t ending;
    sigset_t previous;
    sigemptyset(&ending);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signalNumber);
    sigprocmask(SIG_BLOCK, &ending, &previous);
    // Any other signal (a resize, say) also ends the wait: its handler has news too.
    if (noted == 0) {
        pollfd input{fd, POLLIN, 0};
        ppoll(&input, 1, nullptr, &previous);
    }
    const bool hasInput = noted == 0;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return hasInput;
}

}  // namespace korvanth
