#include "platform/signals.h"

#include <poll.h>
#include <signal.h>
#include <time.h>

#include <cerrno>

#include "common/fatal_error.h"

namespace korvanth {

namespace {

volatile sig_atomic_t noted = 0;

void noteSignal(int signalNumber) { noted = signalNumber; }

int terminalKeys = -1;
bool (*typedBreakAmong)() = nullptr;

// The ending signals, blocked from a check of `noted` until ppoll unblocks them
// atomically, so that none can slip in between.
struct EndingSignalsBlocked {
    sigset_t previous;
    EndingSignalsBlocked() {
        sigset_t ending;
        sigemptyset(&ending);
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signalNumber);
        sigprocmask(SIG_BLOCK, &ending, &previous);
    }
    ~EndingSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous, nullptr); }
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;
};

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
    const EndingSignalsBlocked blocked;
    // Any other signal (a resize, say) also ends the wait: its handler has news too.
    if (noted == 0) {
        pollfd input{fd, POLLIN, 0};
        ppoll(&input, 1, nullptr, &blocked.previous);
    }
    return noted == 0;
}

bool waitUntilReady(int fd, short events, int timeoutMilliseconds) {
    // Nothing would end the wait: the call on fd says what is wrong.
    if (fd < 0 && timeoutMilliseconds < 0) return true;
    const EndingSignalsBlocked blocked;
    const timespec now{0, 0};
    const timespec limit{timeoutMilliseconds / 1000, (timeoutMilliseconds % 1000) * 1'000'000L};
    // A terminal in cooked mode is watched for its hangup alone: its keys are replies.
    const short keyEvents = typedBreakAmong != nullptr ? POLLIN : 0;
    for (;;) {
        const bool ending = noted != 0;
        const timespec* wait = ending ? &now : timeoutMilliseconds < 0 ? nullptr : &limit;
        pollfd watched[2] = {{fd, events, 0}, {terminalKeys, keyEvents, 0}};
        const int ready = ppoll(watched, terminalKeys >= 0 && !ending ? 2 : 1, wait, &blocked.previous);
        if (ready < 0 && errno != EINTR) return true;  // the call on fd tells what is wrong
        if (ready > 0 && watched[0].revents != 0) return true;
        if (ready > 0 && watched[1].revents != 0) {
            // A terminal that has gone away has hung up on the program, whether or not
            // a SIGHUP comes to say so (one goes only to the session's leader).
            if ((watched[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
                noted = SIGHUP;
            } else if (typedBreakAmong != nullptr && typedBreakAmong()) {
                noted = SIGINT;
            }
            continue;
        }
        // Out of time, or nothing more can go without waiting; any other signal ends a
        // timed wait early, which its caller takes as its time being up.
        if (ready == 0 || ending || timeoutMilliseconds >= 0) return false;
    }
}

void watchTerminal(int fd, bool (*typedBreak)()) {
    terminalKeys = fd;
    typedBreakAmong = typedBreak;
}

}  // namespace korvanth
