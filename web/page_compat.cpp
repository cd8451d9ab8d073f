// What the page's C library lacks. Its file system, WasmFS (the listing's files kept in
// the module's own memory, with no call out to JavaScript per write), has no pipes, and
// a page starts no processes: pipe2 fails as it does where pipes are not supported. Only
// the printer's spooler asks for one, and the page's printer is a file.
#include <cerrno>

extern "C" int pipe2(int*, int) {
    errno = ENOSYS;
    return -1;
}
