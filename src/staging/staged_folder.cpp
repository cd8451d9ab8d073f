#include "staging/staged_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "common/digit_text.h"
#include "platform/descriptor_io.h"
#include "platform/signals.h"

namespace korvanth {

namespace {

namespace fs = std::filesystem;

std::string failureText(const std::string& what, int error) { return what + ": " + std::strerror(error); }

mode_t folderMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0777 & ~mask;
}

// "out", "out/" and "out/." all name the folder out.
std::string folderPath(const std::string& folder) {
    std::string path = fs::path(folder).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool makeStagingFolder(const fs::path& inside, const std::string& name, StagingFolder& staging,
                       std::string& error) {
    std::string pattern = (inside / ("." + name + ".partial-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = failureText("cannot create a folder in " + inside.string(), errno);
        return false;
    }
    staging.staging = pattern;
    return true;
}

// The names in a folder, sorted, without "." and "..". A listing cut short by an error
// would make the commit leave out files it never saw, so it fails the commit.
bool listFolder(const fs::path& folder, std::vector<std::string>& names, std::string& error) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        error = failureText("cannot read " + folder.string(), errno);
        return false;
    }
    int failed = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            failed = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(listing);
    if (failed != 0) {
        error = failureText("cannot read " + folder.string(), failed);
        return false;
    }
    std::sort(names.begin(), names.end());
    return true;
}

// A folder's entries made durable. A file system that cannot sync a folder (EINVAL) has
// nothing there to make durable; the descriptor is only read, so its close loses nothing.
bool syncFolder(const fs::path& folder, std::string& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = failureText("cannot write " + folder.string(), errno);
        return false;
    }
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int syncError = errno;
    ::close(fd);
    if (!synced) error = failureText("cannot write " + folder.string(), syncError);
    return synced;
}

// The type of an entry that must be there, or false with the error.
bool entryStatus(const fs::path& path, struct stat& status, std::string& error) {
    if (::lstat(path.c_str(), &status) == 0) return true;
    error = failureText("cannot read " + path.string(), errno);
    return false;
}

// What the commit will do, worked out before anything moves.
struct Move {
    fs::path staged;
    fs::path place;
    bool taken = false;  // an old entry stands there, to be exchanged with the staged one
};

struct CommitPlan {
    std::vector<Move> moves;
    std::vector<fs::path> stale;          // old entries that go into the staging folder
    std::vector<fs::path> filledFolders;  // folders whose entries change, synced after the moves
    std::vector<fs::path> wholeFolders;   // staged folders that go in whole, synced before
};

// A staged folder that goes in whole, and every folder in it, is made durable as it is.
bool planWholeFolder(const fs::path& folder, CommitPlan& plan, std::string& error) {
    plan.wholeFolders.push_back(folder);
    std::vector<std::string> names;
    if (!listFolder(folder, names, error)) return false;
    for (const std::string& name : names) {
        struct stat status {};
        if (!entryStatus(folder / name, status, error)) return false;
        if (S_ISDIR(status.st_mode) && !planWholeFolder(folder / name, plan, error)) return false;
    }
    return true;
}

// Only the staged entries change: a staged folder goes into an existing folder of its
// name entry by entry, as the target itself does, and a folder in the place of a staged
// file stops the whole commit.
bool planMoves(const fs::path& from, const fs::path& to, CommitPlan& plan, std::string& error) {
    plan.filledFolders.push_back(to);
    std::vector<std::string> names;
    if (!listFolder(from, names, error)) return false;
    for (const std::string& name : names) {
        const fs::path staged = from / name;
        const fs::path place = to / name;
        struct stat stagedStatus {};
        if (!entryStatus(staged, stagedStatus, error)) return false;
        struct stat status {};
        const bool taken = ::lstat(place.c_str(), &status) == 0;
        if (!taken && errno != ENOENT) {
            error = failureText("cannot read " + place.string(), errno);
            return false;
        }
        if (S_ISDIR(stagedStatus.st_mode)) {
            if (taken && S_ISDIR(status.st_mode)) {
                if (!planMoves(staged, place, plan, error)) return false;
                continue;
            }
            if (taken) {
                error = "cannot replace " + place.string() + ": it is not a folder";
                return false;
            }
            if (!planWholeFolder(staged, plan, error)) return false;
        } else if (taken && S_ISDIR(status.st_mode)) {
            error = "cannot replace " + place.string() + ": it is a folder";
            return false;
        }
        plan.moves.push_back({staged, place, taken});
    }
    return true;
}

// The stale names that stand in a filled folder with nothing staged in their place; a
// folder of such a name is not this program's and stays.
bool planStale(const std::vector<std::string>& staleNames, CommitPlan& plan, std::string& error) {
    for (const fs::path& folder : plan.filledFolders) {
        for (const std::string& name : staleNames) {
            const fs::path place = folder / name;
            if (std::any_of(plan.moves.begin(), plan.moves.end(),
                            [&](const Move& move) { return move.place == place; }))
                continue;
            struct stat status {};
            if (::lstat(place.c_str(), &status) != 0) {
                if (errno == ENOENT) continue;
                error = failureText("cannot read " + place.string(), errno);
                return false;
            }
            if (!S_ISDIR(status.st_mode)) plan.stale.push_back(place);
        }
    }
    return true;
}

// One change made to the folder, as it is undone: an exchange is exchanged back, a
// rename renamed back.
struct Change {
    bool exchanged = false;
    fs::path from;
    fs::path to;
};

// The commit's changes so far, and the folder in the staging folder where the old
// entries put aside wait, made when the first one needs it.
struct CommitLog {
    std::vector<Change> changes;
    fs::path aside;
    int asideCount = 0;
};

// The file system cannot rename that way (an exchange, or a rename that replaces nothing).
bool cannotRenameSo(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP; }

std::string moveError(const fs::path& from, const fs::path& to, int error) {
    return failureText("cannot move " + from.filename().string() + " into " + to.parent_path().string(),
                       error);
}

// 0, or the errno of a rename that failed.
int renameEntry(const fs::path& from, const fs::path& to, CommitLog& log) {
    // A name taken since the plan is not overwritten: it is not this commit's to lose.
    const bool renamed = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ||
                         (cannotRenameSo(errno) && ::rename(from.c_str(), to.c_str()) == 0);
    if (!renamed) return errno;
    log.changes.push_back({false, from, to});
    return 0;
}

// An old entry goes into the staging folder, whole and under a name of its own.
bool putAside(const StagingFolder& staging, const fs::path& place, CommitLog& log, std::string& error) {
    if (log.aside.empty()) {
        std::string pattern = (fs::path(staging.staging) / ".aside-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            error = failureText("cannot create a folder in " + staging.staging, errno);
            return false;
        }
        log.aside = pattern;
    }
    const int failed = renameEntry(place, log.aside / wholeNumberText(log.asideCount++), log);
    if (failed != 0) error = failureText("cannot remove " + place.string(), failed);
    return failed == 0;
}

// The staged entry takes its place; the old one there goes into the staging folder.
// Exchanging keeps each name whole all the time, and, unlike a rename over the old file,
// does not make the file system write the new one out at once. Where the file system
// cannot exchange, the old entry is first put aside.
bool putInPlace(const StagingFolder& staging, const Move& move, CommitLog& log, std::string& error) {
    if (move.taken) {
        if (::renameat2(AT_FDCWD, move.staged.c_str(), AT_FDCWD, move.place.c_str(), RENAME_EXCHANGE) == 0) {
            log.changes.push_back({true, move.staged, move.place});
            return true;
        }
        if (!cannotRenameSo(errno)) {
            error = moveError(move.staged, move.place, errno);
            return false;
        }
        if (!putAside(staging, move.place, log, error)) return false;
    }
    const int failed = renameEntry(move.staged, move.place, log);
    if (failed != 0) error = moveError(move.staged, move.place, failed);
    return failed == 0;
}

// Every change undone, the last first; false with what could not be put back.
bool undo(const CommitLog& log, std::string& error) {
    bool whole = true;
    for (auto change = log.changes.rbegin(); change != log.changes.rend(); ++change) {
        const bool undone = change->exchanged ? ::renameat2(AT_FDCWD, change->from.c_str(), AT_FDCWD,
                                                            change->to.c_str(), RENAME_EXCHANGE) == 0
                                              : ::rename(change->to.c_str(), change->from.c_str()) == 0;
        if (!undone && whole) error += "; " + failureText("cannot put back " + change->to.string(), errno);
        whole = whole && undone;
    }
    return whole;
}

// No signal may stop the program while the folder is between its old and new state.
struct AllSignalsHeld {
    sigset_t previous;
    AllSignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &previous);
    }
    ~AllSignalsHeld() { sigprocmask(SIG_SETMASK, &previous, nullptr); }
    AllSignalsHeld(const AllSignalsHeld&) = delete;
    AllSignalsHeld& operator=(const AllSignalsHeld&) = delete;
};

// The lock is the kernel's, on the folder itself: it goes with the process, however
// that ends. Waiting for it ends with an ending signal, and no error.
bool lockTarget(StagingFolder& staging, std::string& error) {
    staging.lockFd = ::open(staging.target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (staging.lockFd < 0) {
        error = failureText("cannot open " + staging.target, errno);
        return false;
    }
    for (;;) {
        if (pendingSignal() != 0) return false;
        if (::flock(staging.lockFd, LOCK_EX) == 0) return true;
        if (errno != EINTR) {
            error = failureText("cannot lock " + staging.target, errno);
            return false;
        }
    }
}

bool moveFilesIn(StagingFolder& staging, const std::vector<std::string>& staleNames, std::string& error) {
    if (!lockTarget(staging, error)) return false;
    CommitPlan plan;
    if (!planMoves(staging.staging, staging.target, plan, error) || !planStale(staleNames, plan, error))
        return false;
    for (const fs::path& folder : plan.wholeFolders) {
        if (!syncFolder(folder, error)) return false;
    }
    const AllSignalsHeld held;
    CommitLog log;
    bool done = true;
    for (const Move& move : plan.moves) {
        done = done && putInPlace(staging, move, log, error);
    }
    for (const fs::path& place : plan.stale) {
        done = done && putAside(staging, place, log, error);
    }
    for (const fs::path& folder : plan.filledFolders) {
        done = done && syncFolder(folder, error);
    }
    if (done) return true;
    if (!undo(log, error)) {
        staging.holdsOldFiles = true;
        error += "; the old files are in " + staging.staging;
    }
    return false;
}

// The staging folder becomes the new folder: its folders are made durable first, and
// its parent, which gains the name, after. `taken` says a folder was made there meanwhile.
bool renameIntoPlace(StagingFolder& staging, bool& taken, std::string& error) {
    CommitPlan plan;
    if (!planWholeFolder(staging.staging, plan, error)) return false;
    for (const fs::path& folder : plan.wholeFolders) {
        if (!syncFolder(folder, error)) return false;
    }
    if (::chmod(staging.staging.c_str(), folderMode()) != 0) {
        error = failureText("cannot create " + staging.target, errno);
        return false;
    }
    const AllSignalsHeld held;
    if (::rename(staging.staging.c_str(), staging.target.c_str()) != 0) {
        taken = errno == EEXIST || errno == ENOTEMPTY;
        error = failureText("cannot create " + staging.target, errno);
        return false;
    }
    fs::path parent = fs::path(staging.target).parent_path();
    if (parent.empty()) parent = ".";
    if (syncFolder(parent, error)) {
        // The staging folder is the new folder now: nothing is left to discard.
        staging.staging.clear();
        return true;
    }
    if (::rename(staging.target.c_str(), staging.staging.c_str()) != 0) {
        error += "; " + failureText("cannot remove " + staging.target, errno);
    }
    return false;
}

}  // namespace

bool openStaging(const std::string& folder, std::string_view writer, StagingFolder& staging,
                 std::string& error) {
    const std::string target = folderPath(folder);
    staging = StagingFolder{target, {}, false};
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0) {
        if (!S_ISDIR(status.st_mode)) {
            error = target + " exists and is not a folder";
            return false;
        }
        // Inside the folder the staging folder is on the same file system as the files
        // it replaces, wherever a link has led.
        staging.targetExists = true;
        return makeStagingFolder(target, std::string(writer), staging, error);
    }
    if (::lstat(target.c_str(), &status) == 0) {
        error = target + " is a link to a folder that does not exist";
        return false;
    }
    fs::path parent = fs::path(target).parent_path();
    if (parent.empty()) parent = ".";
    return makeStagingFolder(parent, fs::path(target).filename().string(), staging, error);
}

bool makeStagedFolder(const StagingFolder& staging, const std::string& name, std::string& error) {
    const std::string path = (fs::path(staging.staging) / name).string();
    if (::mkdir(path.c_str(), 0777) != 0) {
        error = failureText("cannot create " + path, errno);
        return false;
    }
    return true;
}

bool beginStagedFile(const StagingFolder& staging, const std::string& name, StagedFile& file,
                     std::string& error) {
    file.path = (fs::path(staging.staging) / name).string();
    file.fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file.fd < 0) {
        error = failureText("cannot create " + file.path, errno);
        return false;
    }
    return true;
}

bool writeStagedFile(StagedFile& file, std::string_view bytes, std::string& error) {
    const WriteAllResult result = writeAll(file.fd, bytes);
    if (result.error == 0 && result.written == bytes.size()) return true;
    // A file that takes no more without saying why has filled its disc.
    error = failureText("cannot write " + file.path, result.error != 0 ? result.error : ENOSPC);
    return false;
}

bool endStagedFile(StagedFile& file, std::string& error) {
    const int fd = file.fd;
    file.fd = -1;
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    const bool closed = ::close(fd) == 0;
    if (synced && closed) return true;
    error = failureText("cannot write " + file.path, synced ? errno : syncError);
    return false;
}

bool commitStaging(StagingFolder& staging, const std::vector<std::string>& staleNames, std::string& error) {
    if (!staging.targetExists) {
        bool taken = false;
        if (renameIntoPlace(staging, taken, error)) return true;
        // A folder made there meanwhile takes the files as any existing folder does.
        if (!taken) return false;
        error.clear();
    }
    return moveFilesIn(staging, staleNames, error);
}

bool discardStaging(StagingFolder& staging, std::string& error) {
    bool removed = true;
    if (!staging.holdsOldFiles && !staging.staging.empty()) {
        std::error_code code;
        fs::remove_all(staging.staging, code);
        if (code) {
            error = "cannot remove " + staging.staging + ": " + code.message();
            removed = false;
        }
    }
    if (staging.lockFd >= 0) ::close(staging.lockFd);
    staging.lockFd = -1;
    return removed;
}

}  // namespace korvanth
