/*
 * Fills a folder by way of a hidden staging folder made beside it, so that readers of the target
 * meet finished files. openStaging comes first, then begin, write and end for each file in turn,
 * and then commitStaging to put the result in place or discardStaging to drop it. The two paths in
 * StagingFolder tie the steps together. Once commitStaging has swapped the folders, the staging
 * path names the old folder, and the helpers that run after the swap rely on that.
 */
#include "map/output_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

namespace korvanth {

namespace {

namespace fs = std::filesystem;

constexpr int maxSectors = 9;

// Matches "sector-1.svg" to "sector-9.svg" exactly; "sector-10.svg" or "sector-01.svg" counts as
// somebody else's file and is kept.
bool isSectorPicture(const std::string& name) {
    for (int sector = 1; sector <= maxSectors; ++sector) {
        if (name == "sector-" + std::to_string(sector) + ".svg") return true;
    }
    return false;
}

// The mask can be read only by setting it, so it is set to 0 and put back at once. A mask of 022
// gives 0755.
mode_t folderMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0777 & ~mask;
}

// Where the folders cannot be swapped: file by file, each rename still replacing its
// file whole.
bool moveFilesIn(const StagingFolder& staging, const std::set<std::string>& names, std::string& error) {
    std::error_code code;
    for (const std::string& name : names) {
        fs::rename(fs::path(staging.staging) / name, fs::path(staging.target) / name, code);
        if (code) {
            error = "cannot move " + name + " into " + staging.target + ": " + code.message();
            return false;
        }
    }
    // Pictures left by an earlier, larger run go last, once every new file is in: with sectors 1
    // to 4 new, 5 to 9 are removed. Removing a file that does not exist is no error.
    for (int sector = 1; sector <= maxSectors; ++sector) {
        const std::string name = "sector-" + std::to_string(sector) + ".svg";
        if (names.count(name) == 0) fs::remove(fs::path(staging.target) / name, code);
    }
    return true;
}

// What the old folder held besides this program's files goes over to the new one.
bool keepOtherFiles(const StagingFolder& staging, const std::set<std::string>& names, std::string& error) {
    std::error_code code;
    for (const fs::directory_entry& entry : fs::directory_iterator(staging.staging, code)) {
        const std::string name = entry.path().filename().string();
        // A new file must not be overwritten by its old namesake, and an old sector picture
        // without a new one is stale, so both stay behind.
        if (names.count(name) != 0 || isSectorPicture(name)) continue;
        std::error_code moved;
        fs::rename(entry.path(), fs::path(staging.target) / name, moved);
        if (moved) {
            error = "cannot keep " + name + " in " + staging.target + ": " + moved.message() +
                    "; the old folder is left as " + staging.staging;
            return false;
        }
    }
    return true;
}

}  // namespace

bool openStaging(const std::string& folder, StagingFolder& staging, std::string& error) {
    const fs::path target = fs::path(folder).lexically_normal();
    fs::path parent = target.parent_path();
    // A bare name such as "maps" has an empty parent, which means the current folder.
    if (parent.empty()) parent = ".";
    std::error_code code;
    if (fs::exists(target, code) && !fs::is_directory(target, code)) {
        error = target.string() + " exists and is not a folder";
        return false;
    }
    // The staging folder shares the target's parent so that renames normally stay within one file
    // system. For "out/maps" the pattern is "out/.maps.partial-XXXXXX", whose X's mkdtemp replaces
    // in place, leaving the real path in the string.
    std::string pattern = (parent / ("." + target.filename().string() + ".partial-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot create a folder in " + parent.string() + ": " + std::strerror(errno);
        return false;
    }
    staging = StagingFolder{target.string(), pattern};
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
    // One write may take only part of the bytes, so the rest is offered again; an interrupted call
    // is simply repeated.
    while (!bytes.empty()) {
        const ssize_t count = ::write(file.fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            // A count of 0 sets no errno, so it is reported as a full disk.
            error = "cannot write " + file.path + ": " + std::strerror(count < 0 ? errno : ENOSPC);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

bool endStagedFile(StagedFile& file, std::string& error) {
    const int fd = file.fd;
    // Cleared before closing, so that the number is not used again even when close fails. Close
    // can be the first to report a failed write.
    file.fd = -1;
    if (::close(fd) != 0) {
        error = "cannot write " + file.path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool commitStaging(const StagingFolder& staging, std::string& error) {
    std::error_code code;
    std::set<std::string> names;
    // The names are gathered before the swap, while the staging path still leads to the new files.
    for (const fs::directory_entry& entry : fs::directory_iterator(staging.staging, code)) {
        names.insert(entry.path().filename().string());
    }
    // With no target yet a plain rename is enough, but mkdtemp made the folder private to its
    // owner, so it first gets the mode of an ordinary new folder.
    if (!fs::exists(staging.target, code)) {
        ::chmod(staging.staging.c_str(), folderMode());
        fs::rename(staging.staging, staging.target, code);
        if (!code) return true;
        error = "cannot create " + staging.target + ": " + code.message();
        return false;
    }
    // Swapping the folders in one step is both all-or-nothing and far quicker than
    // renaming over each old file, which makes the file system write the new one out.
    fs::permissions(staging.staging, fs::status(staging.target, code).permissions(), code);
    if (::renameat2(AT_FDCWD, staging.staging.c_str(), AT_FDCWD, staging.target.c_str(), RENAME_EXCHANGE) ==
        0) {
        // On failure the old folder is not discarded, since it still holds files that were not
        // carried over.
        if (!keepOtherFiles(staging, names, error)) return false;
        discardStaging(staging);
        return true;
    }
    // These three codes mean that the exchange is not supported here, which the file-by-file way
    // can get round; any other error ends the commit.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        error = "cannot replace " + staging.target + ": " + std::strerror(errno);
        return false;
    }
    return moveFilesIn(staging, names, error);
}

void discardStaging(const StagingFolder& staging) {
    std::error_code ignored;
    fs::remove_all(staging.staging, ignored);
}

}  // namespace korvanth
