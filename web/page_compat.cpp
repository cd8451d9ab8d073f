// What the page's C library lacks. Its file system, WasmFS (the listing's files kept in
// the module's own memory, with no call out to JavaScript per write), has no pipes and
// no waiting on descriptors, and a page has no processes and no keyboard to wait for:
// pipe2 and ppoll fail as they do where they are not supported. Only the printer's
// spooler asks for a pipe, and only a wait for a reply polls; the page uses neither. Nor
// has it memfd_create: a file of the temporary folder is in memory already.
#include <poll.h>
#include <signal.h>
#include <time.h>

#include <cerrno>

extern "C" int pipe2(int*, int) {
    errno = ENOSYS;
    return -1;
}

extern "C" int ppoll(pollfd*, nfds_t, const timespec*, const sigset_t*) {
    errno = ENOSYS;
    return -1;
}

extern "C" int memfd_create(const char*, unsigned int) {
    errno = ENOSYS;
    return -1;
}
