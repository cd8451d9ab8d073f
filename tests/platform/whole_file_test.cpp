/*
 * Checks reading a whole file, FIFO or standard input into a string under a size limit. The
 * readers return 0 or an errno value and put the contents in the string passed to them. Each
 * source is filled with known bytes and the result compared with them, with sizes chosen around
 * the limit.
 */
#include "platform/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "support/known_bytes.h"
#include "support/temp_folder.h"

namespace korvanth {
namespace {

using testing::knownBytes;
using testing::TempFolder;

// Larger than the 65536 bytes a Linux pipe holds by default, so the FIFO test needs its writer and
// reader to run side by side.
constexpr std::size_t limit = 100000;

// The errno value expected for a file of this size, or 0 where it is to be read.
struct FileCase {
    std::size_t size;
    int failure;
};

// A regular file at the limit is read; one byte more is refused before it is read.
TEST(WholeFile, ReadsARegularFileUpToTheLimit) {
    // The limit is inclusive: 100000 bytes are read, 100001 give EFBIG.
    const FileCase cases[] = {
        {0, 0}, {1, 0}, {limit - 1, 0}, {limit, 0}, {limit + 1, EFBIG}, {3 * limit, EFBIG}};
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.size);
        TempFolder folder;
        const std::string contents = knownBytes(c.size);
        testing::writeWholeFile(folder.file("input"), contents);
        std::string bytes;
        EXPECT_EQ(readWholeFile(folder.file("input"), limit, bytes), c.failure);
        EXPECT_EQ(bytes, c.failure == 0 ? contents : "");
    }
}

TEST(WholeFile, NamesWhatCannotBeRead) {
    TempFolder folder;
    std::string bytes;
    EXPECT_EQ(readWholeFile(folder.file("absent"), limit, bytes), ENOENT);
    EXPECT_EQ(readWholeFile(folder.path.string(), limit, bytes), EISDIR);
    testing::writeWholeFile(folder.file("locked"), "x");
    ::chmod(folder.file("locked").c_str(), 0);
    // Root may read a file whatever its mode, so the refusal can be expected only of other users.
    if (::geteuid() != 0) {
        EXPECT_EQ(readWholeFile(folder.file("locked"), limit, bytes), EACCES);
    }
    EXPECT_EQ(bytes, "");
}

// A FIFO has no size to refuse beforehand: it is read until its writer closes it, or
// until more than the limit has come.
TEST(WholeFile, ReadsAFifoUntilItsWriterClosesOrTheLimitIsPassed) {
    for (const std::size_t size : {std::size_t{0}, limit, limit + 1}) {
        SCOPED_TRACE(size);
        TempFolder folder;
        const std::string fifo = folder.file("input.fifo");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const std::string contents = knownBytes(size);
        std::thread writer([&] {
            // A reader that stops early gives this thread EPIPE, not the process SIGPIPE.
            sigset_t pipeSignal;
            sigemptyset(&pipeSignal);
            sigaddset(&pipeSignal, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
            // This open waits until readWholeFile opens the other end, which is why the writer
            // needs a thread of its own.
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) return;
            for (std::size_t at = 0; at < contents.size();) {
                const ssize_t written = ::write(fd, contents.data() + at, contents.size() - at);
                // A write may take only part of the rest, hence the loop; an error such as EPIPE
                // ends it.
                if (written <= 0) break;
                at += static_cast<std::size_t>(written);
            }
            ::close(fd);
        });
        std::string bytes;
        const int failure = readWholeFile(fifo, limit, bytes);
        // Joined before anything is checked, as the thread uses contents and fifo by reference.
        writer.join();
        EXPECT_EQ(failure, size > limit ? EFBIG : 0);
        if (size <= limit) {
            EXPECT_EQ(bytes, contents);
        }
    }
}

// Standard input is read as it stands, and left open for whoever reads it next.
TEST(WholeFile, ReadsStandardInputAndLeavesItOpen) {
    TempFolder folder;
    const std::string contents = knownBytes(5000);
    testing::writeWholeFile(folder.file("input"), contents);
    // The test replaces the process's own standard input, so the original is kept here and put
    // back before the results are checked.
    const int saved = ::dup(STDIN_FILENO);
    ASSERT_GE(saved, 0);
    const int file = ::open(folder.file("input").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::dup2(file, STDIN_FILENO), STDIN_FILENO);
    ::close(file);
    std::string bytes;
    const int failure = readWholeStandardInput(limit, bytes);
    // F_GETFD changes nothing and fails on a closed descriptor, which makes it a plain test of
    // whether it is open.
    const bool stillOpen = ::fcntl(STDIN_FILENO, F_GETFD) != -1;
    std::string small;
    // The limit is 4999 for a file of 5000 bytes, one byte too few.
    const int refused = readWholeStandardInput(contents.size() - 1, small);
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    EXPECT_EQ(failure, 0);
    EXPECT_EQ(bytes, contents);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(refused, EFBIG) << "a regular file on standard input is measured like any other";
}

}  // namespace
}  // namespace korvanth
