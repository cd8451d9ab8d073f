// Puts the finished files into the output folder all together, or not at all: they are
// written into a staging folder beside it, which takes the folder's place at the end.
#pragma once

#include <string>
#include <string_view>

namespace korvanth {

struct StagingFolder {
    std::string target;   // the output folder
    std::string staging;  // where the new files are written meanwhile
};

struct StagedFile {
    int fd = -1;
    std::string path;
};

/// Creates the staging folder beside `folder`; refuses a `folder` that is not a folder.
bool openStaging(const std::string& folder, StagingFolder& staging, std::string& error);

/// Creates file `name` (a plain file name) in the staging folder. Files of different
/// names may be written at the same time from different threads.
bool beginStagedFile(const StagingFolder& staging, const std::string& name, StagedFile& file,
                     std::string& error);

/// Writes all of `bytes` to the file.
bool writeStagedFile(StagedFile& file, std::string_view bytes, std::string& error);

/// Closes the file; a failed close is a failed write.
bool endStagedFile(StagedFile& file, std::string& error);

/// Makes the staged files the folder's: they replace files of the same names, other files
/// in the folder stay, and sector pictures that were not staged go.
bool commitStaging(const StagingFolder& staging, std::string& error);

/// Removes the staging folder and everything in it; the output folder stays untouched.
void discardStaging(const StagingFolder& staging);

}  // namespace korvanth
