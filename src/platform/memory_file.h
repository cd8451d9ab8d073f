// A file that lives only as long as it is open, for output that is read back and never
// kept: a memfd, which the file calls reach by its /proc/self/fd name; where there is
// none (the web engine's file system, all in memory already) a file of the temporary
// folder, removed when it is closed.
#pragma once

#include <string>

namespace korvanth {

struct MemoryFile {
    int fd = -1;
    std::string path;    // a name that opens this very file
    bool named = false;  // a file of the temporary folder, removed at the close
};

/// Opens a new, empty memory file; false (and fd -1) when none could be made.
bool openMemoryFile(MemoryFile& file);

/// Everything the file holds now, from its start; false when it cannot be read.
bool readMemoryFile(const MemoryFile& file, std::string& bytes);

/// Closes the file, and removes its name where it has one; harmless when closed.
void closeMemoryFile(MemoryFile& file);

}  // namespace korvanth
