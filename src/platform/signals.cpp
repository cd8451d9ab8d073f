#include "platform/signals.h"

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

}  // namespace korvanth
