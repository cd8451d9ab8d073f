// Puts finished files into a folder all together, or not at all. A new folder is made
// beside its place and renamed into it at the end; an existing folder (or the folder a
// link leads to) gets a staging folder inside it, and at the end each staged file takes
// its place in the folder, every other entry staying as it is but the stale ones the
// caller names. Commits into one folder take turns under a lock on the folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvanth {

struct StagingFolder {
    std::string target;          // the output folder
    std::string staging;         // where the new files are written meanwhile
    bool targetExists = false;   // staging is inside the target, which stays
    int lockFd = -1;             // the target's descriptor, locked from the commit to the discard
    bool holdsOldFiles = false;  // a commit could not put them back: the staging folder stays
};

struct StagedFile {
    int fd = -1;
    std::string path;
};

/// Creates the staging folder for `folder` ("out" and "out/" are the same folder), inside
/// an existing one named after `writer` (".WRITER.partial-XXXXXX"); refuses a `folder`
/// that is not a folder or a link that leads nowhere.
bool openStaging(const std::string& folder, std::string_view writer, StagingFolder& staging,
                 std::string& error);

/// Creates folder `name` in the staging folder, for the maps of one of several runs.
bool makeStagedFolder(const StagingFolder& staging, const std::string& name, std::string& error);

/// Creates file `name` (a file name, or a staged folder's name, "/" and a file name) in
/// the staging folder. Files of different names may be written at the same time from
/// different threads.
bool beginStagedFile(const StagingFolder& staging, const std::string& name, StagedFile& file,
                     std::string& error);

/// Writes all of `bytes` to the file.
bool writeStagedFile(StagedFile& file, std::string_view bytes, std::string& error);

/// Makes the file's bytes durable and closes it; a failed sync or close is a failed write.
bool endStagedFile(StagedFile& file, std::string& error);

/// Makes the staged files the folder's, durably: they replace files of the same names,
/// other entries of the folder stay where they are, and those named in `staleNames` that
/// were not staged go into the staging folder, to go with it. A staged folder goes into
/// a folder of its name in the same way. Nothing is replaced when a folder stands in the
/// place of one of the files, or a file in the place of a staged folder. On failure every
/// entry already moved is put back, so that the folder holds what it held before; only
/// when that too fails are old files left in the staging folder, which the error names
/// and discardStaging then keeps. Waits for any other commit into the folder; false with
/// no error when an ending signal came meanwhile.
bool commitStaging(StagingFolder& staging, const std::vector<std::string>& staleNames, std::string& error);

/// Removes the staging folder and everything in it (after a commit, the old files), and
/// lets the next commit into the folder go ahead; false with the error when some of it
/// could not be removed.
bool discardStaging(StagingFolder& staging, std::string& error);

}  // namespace korvanth
