// Each way a commit into an output folder is refused, as korvanth-map meets it: the
// failing call, the message that names it, and the folder just as it was, with no
// staging folder left. Also the lock: a conversion waits for another's commit, and a
// signal ends the wait with nothing changed.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/syscall.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fault_runs.h"

namespace korvanth {
namespace {

namespace fs = std::filesystem;
using testing::readWholeFile;
using testing::RunResult;
using testing::TempFolder;
using testing::Tree;
using testing::treeOf;
using testing::writeWholeFile;

// Every conversion here goes without the seed search (--no-seed): it writes nothing to
// the folder, and its calls would shift the counts of the folder's own.
const std::string mapBinary = KORVANTH_MAP_BINARY;

// A folder with a three-sector conversion and the user's notes in it, and a two-sector
// listing beside it to convert there.
struct OlderConversion {
    TempFolder folder;
    fs::path out = folder.path / "out";
    Tree old;
    OlderConversion() {
        writeWholeFile(folder.file("three.dat"), testing::seededListing(3));
        EXPECT_EQ(testing::runCommand({mapBinary, "--no-seed", "-q", "-o", "out", "three.dat"}, folder.path)
                      .exitStatus,
                  0);
        writeWholeFile((out / "notes.txt").string(), "the game master's notes");
        fs::remove(folder.path / "three.dat");
        writeWholeFile(folder.file("two.dat"), testing::seededListing(2));
        old = treeOf(out);
    }
};

// The staging folder's name differs from run to run.
std::string withoutStagingName(std::string text) {
    const std::string stem = ".korvanth-map.partial-";
    const std::size_t at = text.find(stem);
    if (at != std::string::npos) text.replace(at + stem.size(), 6, "XXXXXX");
    return text;
}

TEST(CommitRefusal, EachFailingCallIsNamedAndLeavesTheFolderAsItWas) {
    struct Case {
        const char* fault;
        const char* message;
    };
    // The calls are counted from the start of a conversion of two sectors into the older
    // one of three: the staged files are index.html, overview.svg, sector-1 and 2.
    const std::vector<Case> cases{
        // The staging folder cannot be listed: once the commit found nothing to move and
        // removed the old pictures.
        {"opendir:1:EMFILE", "cannot read out/.korvanth-map.partial-XXXXXX: Too many open files"},
        {"readdir:2:EIO", "cannot read out/.korvanth-map.partial-XXXXXX: Input/output error"},
        {"lstat:1:EIO", "cannot read out/.korvanth-map.partial-XXXXXX/index.html: Input/output error"},
        {"flock:1:ENOSPC", "cannot lock out: No space left on device"},
        // A move in the middle: the two already exchanged are exchanged back.
        {"renameat2:3:ENOSPC", "cannot move sector-1.svg into out: No space left on device"},
        {"renameat2:3:EPERM", "cannot move sector-1.svg into out: Operation not permitted"},
        // The old sector-3.svg cannot be put aside, after all four moves.
        {"renameat2:5:EIO", "cannot remove out/sector-3.svg: Input/output error"},
        {"mkdtemp:2:ENOSPC",
         "cannot create a folder in out/.korvanth-map.partial-XXXXXX: No space left on device"},
        // A staged file, and then the folder, made durable.
        {"fsync:1:EIO", "cannot write out/.korvanth-map.partial-XXXXXX/index.html: Input/output error"},
        {"close:2:EIO", "cannot write out/.korvanth-map.partial-XXXXXX/index.html: Input/output error"},
        {"fsync:5:EIO", "cannot write out: Input/output error"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.fault);
        OlderConversion conversion;
        const RunResult result = testing::runIn(conversion.folder.path,
                                                {mapBinary, "--no-seed", "-o", "out", "two.dat"}, test.fault);
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(withoutStagingName(result.errors), "korvanth-map: " + std::string(test.message) + "\n");
        EXPECT_TRUE(treeOf(conversion.out) == conversion.old);
        EXPECT_EQ(testing::folderContents(conversion.folder.path),
                  (std::vector<std::string>{"out", "two.dat"}));
    }
}

// A new folder appears by one rename; when it, or making its parent durable, fails,
// there is no folder and nothing beside it.
TEST(CommitRefusal, NewFolderIsNotThereWhenItsRenameOrItsParentsSyncFails) {
    const std::string listing = testing::seededListing(2);
    for (const auto& [fault, message] :
         {std::pair{"rename:1:EIO", "cannot create out: Input/output error"},
          std::pair{"chmod:1:EPERM", "cannot create out: Operation not permitted"},
          std::pair{"fsync:6:EIO", "cannot write .: Input/output error"}}) {
        SCOPED_TRACE(fault);
        TempFolder folder;
        writeWholeFile(folder.file("two.dat"), listing);
        const RunResult result =
            testing::runIn(folder.path, {mapBinary, "--no-seed", "-o", "out", "two.dat"}, fault);
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.errors, "korvanth-map: " + std::string(message) + "\n");
        EXPECT_EQ(testing::folderContents(folder.path), std::vector<std::string>{"two.dat"});
    }
}

// Under a file-size limit the write fails as any other: a message and exit 1, not a
// silent death by SIGXFSZ with the staging folder left behind.
TEST(CommitRefusal, FileSizeLimitIsAFailedWrite) {
    OlderConversion conversion;
    testing::Launch launch;
    launch.command = {mapBinary, "--no-seed", "-o", "out", "two.dat"};
    launch.folder = conversion.folder.path;
    launch.fileSizeLimit = 100 * 1024;
    const RunResult result = testing::run(launch);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(withoutStagingName(result.errors),
              "korvanth-map: cannot write out/.korvanth-map.partial-XXXXXX/index.html: File too large\n");
    EXPECT_TRUE(treeOf(conversion.out) == conversion.old);
}

// While another holds the folder's lock the conversion waits in flock, having changed
// nothing; when the lock goes it commits, and a signal instead ends the wait cleanly.
TEST(CommitRefusal, ConversionWaitsForTheFolderLockAndASignalEndsTheWait) {
    for (const bool signalled : {false, true}) {
        SCOPED_TRACE(signalled ? "signalled" : "let go");
        OlderConversion conversion;
        const int lock = ::open(conversion.out.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        testing::Launch launch;
        launch.command = {mapBinary, "--no-seed", "-q", "-o", "out", "two.dat"};
        launch.folder = conversion.folder.path;
        testing::Process process(launch);
        process.closeInput();
        ASSERT_TRUE(testing::waitUntil([&] { return testing::systemCallOf(process.pid) == SYS_flock; }));
        Tree waiting = treeOf(conversion.out);
        std::erase_if(waiting,
                      [](const auto& entry) { return entry.first.starts_with(".korvanth-map.partial-"); });
        EXPECT_TRUE(waiting == conversion.old);
        // The signal comes while the lock is still held, so the wait is all it can end.
        if (signalled) ::kill(process.pid, SIGTERM);
        const testing::ProcessEnd end = signalled ? process.wait() : testing::ProcessEnd{};
        ::close(lock);
        if (signalled) {
            EXPECT_EQ(end.exitStatus, 128 + SIGTERM);
            EXPECT_TRUE(treeOf(conversion.out) == conversion.old);
        } else {
            EXPECT_EQ(process.wait().exitStatus, 0) << process.errors();
            EXPECT_EQ(treeOf(conversion.out).count("sector-3.svg"), 0u);
            EXPECT_EQ(treeOf(conversion.out).count("notes.txt"), 1u);
        }
        EXPECT_EQ(testing::folderContents(conversion.folder.path),
                  (std::vector<std::string>{"out", "two.dat"}));
    }
}

}  // namespace
}  // namespace korvanth
