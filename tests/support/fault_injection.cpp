// A preload that makes one call of a chosen libc function fail, for the tests that sweep
// a program's file work over every call it makes:
//   KORVANTH_FAULT=NAME:K:ERRNO   the K-th call (from 1) of NAME fails with ERRNO (EIO, ...)
//   KORVANTH_FAULT_COUNTS=FILE    at exit, FILE gets a line "NAME COUNT" for each function
// The failing call does nothing but fail, as a disc that refuses it would.
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Stands in front of the C library's file calls when preloaded: the wrappers count each call
// through failsNow, which either sets errno and has the call fail, or lets realFunction pass it to
// the next definition of that name. readChoice sets the chosen function, call number and errno at
// load, and writeCounts writes the totals at exit. Function values index calls, real and
// functionNames alike, so the enum and the name table must keep one order, with functionCount last
// as their size. Each name has its own count, so open and openat are numbered apart.
enum Function {
    Open,
    OpenAt,
    Read,
    Write,
    Close,
    Fsync,
    Fdatasync,
    Ftruncate,
    Lseek,
    Rename,
    RenameAt,
    RenameAt2,
    Unlink,
    UnlinkAt,
    Rmdir,
    Remove,
    Mkdir,
    MkdirAt,
    Mkdtemp,
    Opendir,
    Fdopendir,
    Readdir,
    Readdir64,
    Flock,
    Chmod,
    Lstat,
    Stat,
    functionCount
};

// These strings serve as the symbols dlsym looks up, the NAME accepted in KORVANTH_FAULT and the
// names in the counts file. One out of order would send a call to a different function.
const char* const functionNames[functionCount] = {
    "open",    "openat",   "read",      "write",   "close",     "fsync", "fdatasync", "ftruncate", "lseek",
    "rename",  "renameat", "renameat2", "unlink",  "unlinkat",  "rmdir", "remove",    "mkdir",     "mkdirat",
    "mkdtemp", "opendir",  "fdopendir", "readdir", "readdir64", "flock", "chmod",     "lstat",     "stat"};

struct ErrnoName {
    const char* name;
    int value;
};
// An errno name missing from this table leaves chosenErrno at 0, which readChoice refuses.
const ErrnoName errnoNames[] = {{"EIO", EIO},       {"ENOSPC", ENOSPC}, {"EPERM", EPERM},
                                {"EACCES", EACCES}, {"EMFILE", EMFILE}, {"ENOMEM", ENOMEM},
                                {"EFBIG", EFBIG},   {"EINTR", EINTR},   {"EROFS", EROFS},
                                {"EDQUOT", EDQUOT}, {"ENOENT", ENOENT}, {"EBADF", EBADF}};

unsigned long calls[functionCount];
// Filled on first use by realFunction; null means not looked up yet.
void* real[functionCount];
// -1 equals no Function, so calls made before readChoice runs, or without a choice, are counted
// and passed on.
int chosen = -1;
// Counting starts at 1, so a value of 0 matches no call.
unsigned long chosenCall;
int chosenErrno;

// The C library's own function of that name, of the type of `Type`.
template <typename Type>
Type* realFunction(Function function, Type*) {
    // RTLD_NEXT skips this library's own definitions; calling ::open directly would come back to
    // the wrapper. The unnamed second parameter only supplies the type to cast to.
    if (real[function] == nullptr) real[function] = dlsym(RTLD_NEXT, functionNames[function]);
    return reinterpret_cast<Type*>(real[function]);
}

// Counts the call; true when it is the one to fail, with errno set.
bool failsNow(Function function) {
    // The atomic add returns the new count, so threads calling at once get different numbers and
    // just one can be the chosen call. With K = 3 the third call fails and the fourth passes
    // again.
    const unsigned long call = __atomic_add_fetch(&calls[function], 1, __ATOMIC_SEQ_CST);
    if (static_cast<int>(function) != chosen || call != chosenCall) return false;
    errno = chosenErrno;
    return true;
}

__attribute__((constructor)) void readChoice() {
    const char* choice = getenv("KORVANTH_FAULT");
    if (choice == nullptr) return;
    char name[32];
    char errnoName[16];
    unsigned long call = 0;
    // The widths 31 and 15 leave room for the ending zero in the two buffers. "rename:2:EIO" gives
    // name "rename", call 2 and errnoName "EIO".
    if (sscanf(choice, "%31[^:]:%lu:%15s", name, &call, errnoName) != 3) return;
    for (int function = 0; function < functionCount; ++function) {
        if (strcmp(name, functionNames[function]) == 0) chosen = function;
    }
    for (size_t index = 0; index < sizeof errnoNames / sizeof errnoNames[0]; ++index) {
        if (strcmp(errnoName, errnoNames[index].name) == 0) chosenErrno = errnoNames[index].value;
    }
    chosenCall = call;
    // An unknown function or errno name ends the program with status 99, so that a sweep cannot
    // take a run without its fault for a passing one.
    if (chosen < 0 || chosenErrno == 0) {
        static const char refused[] = "fault_injection: KORVANTH_FAULT is not NAME:K:ERRNO\n";
        // Goes through realFunction so that the message is neither counted nor failed.
        [[maybe_unused]] const ssize_t written = realFunction(Write, ::write)(2, refused, sizeof refused - 1);
        _exit(99);
    }
}

// Runs at a normal exit; a process ended by _exit or a signal writes no counts.
__attribute__((destructor)) void writeCounts() {
    const char* path = getenv("KORVANTH_FAULT_COUNTS");
    if (path == nullptr) return;
    // The real open, write and close are used here so that writing the report does not alter the
    // counts it reports.
    const int fd = realFunction(Open, ::open)(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    for (int function = 0; function < functionCount; ++function) {
        char line[64];
        const int length = snprintf(line, sizeof line, "%s %lu\n", functionNames[function], calls[function]);
        // A line fits easily: nine letters at most, a blank, up to 20 digits and the newline. A
        // short or failed write ends the report early.
        if (realFunction(Write, ::write)(fd, line, static_cast<std::size_t>(length)) != length) break;
    }
    realFunction(Close, ::close)(fd);
}

// The mode is an optional argument, and reading one that was not passed is undefined, so it is
// fetched only for flags that require it. O_TMPFILE is made of several bits, among them
// O_DIRECTORY, so all of them must be set; opening a plain folder must not match.
mode_t modeOf(int flags, va_list arguments) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE
               ? static_cast<mode_t>(va_arg(arguments, int))
               : 0;
}

}  // namespace

// Each function counts its call and fails it when it is the chosen one, or else calls
// the C library's own.
#define PASS_ON(function, name, failure, ...)               \
    do {                                                    \
        if (failsNow(function)) return failure;             \
        return realFunction(function, ::name)(__VA_ARGS__); \
    } while (0)

extern "C" {

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    // PASS_ON returns on both of its paths, so va_end has to come before it.
    PASS_ON(Open, open, -1, path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    PASS_ON(OpenAt, openat, -1, folder, path, flags, mode);
}

ssize_t read(int fd, void* bytes, size_t count) { PASS_ON(Read, read, -1, fd, bytes, count); }
ssize_t write(int fd, const void* bytes, size_t count) { PASS_ON(Write, write, -1, fd, bytes, count); }
// A close that fails has still let the descriptor go, as Linux's does.
int close(int fd) {
    if (failsNow(Close)) {
        // The real close may set errno itself, so the chosen value is kept and put back for the
        // caller.
        const int error = errno;
        realFunction(Close, ::close)(fd);
        errno = error;
        return -1;
    }
    return realFunction(Close, ::close)(fd);
}
int fsync(int fd) { PASS_ON(Fsync, fsync, -1, fd); }
int fdatasync(int fd) { PASS_ON(Fdatasync, fdatasync, -1, fd); }
int ftruncate(int fd, off_t length) { PASS_ON(Ftruncate, ftruncate, -1, fd, length); }
off_t lseek(int fd, off_t offset, int whence) { PASS_ON(Lseek, lseek, -1, fd, offset, whence); }
int rename(const char* from, const char* to) { PASS_ON(Rename, rename, -1, from, to); }
int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    PASS_ON(RenameAt, renameat, -1, fromFolder, from, toFolder, to);
}
int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    PASS_ON(RenameAt2, renameat2, -1, fromFolder, from, toFolder, to, flags);
}
int unlink(const char* path) { PASS_ON(Unlink, unlink, -1, path); }
// With AT_REMOVEDIR this removes folders too, and such removals count here, not under rmdir.
int unlinkat(int folder, const char* path, int flags) {
    PASS_ON(UnlinkAt, unlinkat, -1, folder, path, flags);
}
int rmdir(const char* path) { PASS_ON(Rmdir, rmdir, -1, path); }
int remove(const char* path) { PASS_ON(Remove, remove, -1, path); }
int mkdir(const char* path, mode_t mode) { PASS_ON(Mkdir, mkdir, -1, path, mode); }
int mkdirat(int folder, const char* path, mode_t mode) { PASS_ON(MkdirAt, mkdirat, -1, folder, path, mode); }
// A failing call leaves the pattern as it was, its X's not filled in.
char* mkdtemp(char* pattern) { PASS_ON(Mkdtemp, mkdtemp, nullptr, pattern); }
DIR* opendir(const char* path) { PASS_ON(Opendir, opendir, nullptr, path); }
DIR* fdopendir(int fd) { PASS_ON(Fdopendir, fdopendir, nullptr, fd); }
// A null result also means the end of the folder; only errno tells the two apart, so a caller must
// clear it beforehand. The failing call reads nothing, and the entry it would have given is still
// next.
struct dirent* readdir(DIR* folder) {
    PASS_ON(Readdir, readdir, nullptr, folder);
}
struct dirent64* readdir64(DIR* folder) {
    PASS_ON(Readdir64, readdir64, nullptr, folder);
}
int flock(int fd, int operation) { PASS_ON(Flock, flock, -1, fd, operation); }
int chmod(const char* path, mode_t mode) { PASS_ON(Chmod, chmod, -1, path, mode); }
int lstat(const char* path, struct stat* status) { PASS_ON(Lstat, lstat, -1, path, status); }
int stat(const char* path, struct stat* status) { PASS_ON(Stat, stat, -1, path, status); }

}  // extern "C"
