#include "staging/staged_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "platform/descriptor_io.h"

namespace korvanth {

namespace {

namespace fs = std::filesystem;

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
        error = "cannot create a folder in " + inside.string() + ": " + std::strerror(errno);
        return false;
    }
    staging.staging = pattern;
    return true;
}

// An entry of the folder is taken out of its place and left in the staging folder, which
// goes at the end. Exchanging keeps each name whole all the time, and, unlike a rename
// over the old file, does not make the file system write the new one out at once.
bool putInPlace(const fs::path& from, const fs::path& to, std::string& error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) return true;
    if ((errno == ENOENT || errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) &&
        ::rename(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    error = "cannot move " + from.filename().string() + " into " + to.parent_path().string() + ": " +
            std::strerror(errno);
    return false;
}

// What the commit will do, worked out before anything moves.
struct CommitPlan {
    std::vector<std::pair<fs::path, fs::path>> moves;  // staged entry, its place
    std::vector<fs::path> filledFolders;               // folders whose stale entries may go
};

// Only the staged entries change: a staged folder goes into an existing folder of its
// name entry by entry, as the target itself does, and a folder in the place of a staged
// file stops the whole commit.
bool planMoves(const fs::path& from, const fs::path& to, CommitPlan& plan, std::string& error) {
    plan.filledFolders.push_back(to);
    std::error_code code;
    for (const fs::directory_entry& entry : fs::directory_iterator(from, code)) {
        const fs::path place = to / entry.path().filename();
        struct stat status {};
        const bool taken = ::lstat(place.c_str(), &status) == 0;
        if (entry.is_directory()) {
            if (taken && S_ISDIR(status.st_mode)) {
                if (!planMoves(entry.path(), place, plan, error)) return false;
                continue;
            }
            if (taken) {
                error = "cannot replace " + place.string() + ": it is not a folder";
                return false;
            }
        } else if (taken && S_ISDIR(status.st_mode)) {
            error = "cannot replace " + place.string() + ": it is a folder";
            return false;
        }
        plan.moves.emplace_back(entry.path(), place);
    }
    return true;
}

bool moveFilesIn(const StagingFolder& staging, const std::vector<std::string>& staleNames,
                 std::string& error) {
    CommitPlan plan;
    if (!planMoves(staging.staging, staging.target, plan, error)) return false;
    std::set<fs::path> placed;
    for (const auto& [from, to] : plan.moves) {
        if (!putInPlace(from, to, error)) return false;
        placed.insert(to);
    }
    for (const fs::path& folder : plan.filledFolders) {
        for (const std::string& name : staleNames) {
            const fs::path stale = folder / name;
            if (placed.count(stale) == 0) ::unlink(stale.c_str());
        }
    }
    discardStaging(staging);
    return true;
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
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool beginStagedFile(const StagingFolder& staging, const std::string& name, StagedFile& file,
                     std::string& error) {
    file.path = (fs::path(staging.staging) / name).string();
    file.fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file.fd < 0) {
        error = "cannot create " + file.path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool writeStagedFile(StagedFile& file, std::string_view bytes, std::string& error) {
    const WriteAllResult result = writeAll(file.fd, bytes);
    if (result.error == 0 && result.written == bytes.size()) return true;
    // A file that takes no more without saying why has filled its disc.
    error = "cannot write " + file.path + ": " + std::strerror(result.error != 0 ? result.error : ENOSPC);
    return false;
}

bool endStagedFile(StagedFile& file, std::string& error) {
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0) {
        error = "cannot write " + file.path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool commitStaging(const StagingFolder& staging, const std::vector<std::string>& staleNames,
                   std::string& error) {
    if (!staging.targetExists) {
        ::chmod(staging.staging.c_str(), folderMode());
        if (::rename(staging.staging.c_str(), staging.target.c_str()) == 0) return true;
        // A folder made there meanwhile takes the files as any existing folder does.
        if (errno != EEXIST && errno != ENOTEMPTY) {
            error = "cannot create " + staging.target + ": " + std::strerror(errno);
            return false;
        }
    }
    return moveFilesIn(staging, staleNames, error);
}

void discardStaging(const StagingFolder& staging) {
    std::error_code ignored;
    fs::remove_all(staging.staging, ignored);
}

}  // namespace korvanth
