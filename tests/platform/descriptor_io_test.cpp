#include "platform/descriptor_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "platform/signals.h"
#include "support/known_bytes.h"

namespace korvanth {
namespace {

using testing::knownBytes;

std::atomic<int> interruptions{0};

void countInterruption(int) { ++interruptions; }

// A timer that keeps interrupting the calling thread's reads and writes: its handler
// is installed without SA_RESTART, so a blocked call returns early.
struct InterruptingTimer {
    struct sigaction previous {};
    InterruptingTimer() {
        struct sigaction action {};
        action.sa_handler = countInterruption;
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, &previous);
        interruptions = 0;
        itimerval every{{0, 200}, {0, 200}};
        setitimer(ITIMER_REAL, &every, nullptr);
    }
    ~InterruptingTimer() {
        itimerval off{};
        setitimer(ITIMER_REAL, &off, nullptr);
        sigaction(SIGALRM, &previous, nullptr);
    }
};

// The helper thread must not take the timer's signals, or the call under test would
// never see one.
std::thread threadWithoutAlarms(auto&& work) {
    sigset_t alarm;
    sigset_t previous;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, &previous);
    std::thread thread(std::forward<decltype(work)>(work));
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
}

constexpr std::size_t manyPipesFull = 4 << 20;

TEST(DescriptorIo, AWriteInterruptedAndCutShortStillDeliversEveryByteInOrder) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string bytes = knownBytes(manyPipesFull);
    std::string received;
    std::thread reader = threadWithoutAlarms([&] {
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0) received.append(buffer, got);
    });
    WriteAllResult result;
    {
        InterruptingTimer timer;
        result = writeAll(ends[1], bytes);
    }
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.written, bytes.size());
    EXPECT_TRUE(received == bytes) << "received " << received.size() << " of " << bytes.size() << " bytes";
    EXPECT_GT(interruptions.load(), 0) << "the write was never interrupted";
}

TEST(DescriptorIo, AReadInterruptedOnTheWayGathersEverythingToTheEnd) {
    ::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string bytes = knownBytes(manyPipesFull);
    // The pieces come slowly, so that the read mostly waits and the timer finds it waiting.
    constexpr std::size_t piece = 40000;
    std::thread writer = threadWithoutAlarms([&] {
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            const std::size_t size = std::min(piece, bytes.size() - at);
            if (::write(ends[1], bytes.data() + at, size) != static_cast<ssize_t>(size)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::close(ends[1]);
    });
    std::string received = "kept";
    int error = -1;
    {
        InterruptingTimer timer;
        error = readToEnd(ends[0], received);
    }
    // Closed first, so that a read that gave up early cannot leave the writer waiting.
    ::close(ends[0]);
    writer.join();
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(received == "kept" + bytes) << "received " << received.size() << " bytes";
    EXPECT_GT(interruptions.load(), 0) << "the read was never interrupted";
}

TEST(DescriptorIo, AFailureIsReportedWithItsErrno) {
    ::signal(SIGPIPE, SIG_IGN);
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full >= 0) {
        const WriteAllResult result = writeAll(full, "abc");
        EXPECT_EQ(result.error, ENOSPC);
        EXPECT_EQ(result.written, 0u);
        ::close(full);
    }

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    EXPECT_EQ(writeAll(ends[1], "abc").error, EPIPE);
    ::close(ends[1]);

    const int folder = ::open("/", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    std::string bytes;
    EXPECT_EQ(readToEnd(folder, bytes), EISDIR);
    EXPECT_EQ(bytes, "");
    ::close(folder);

    EXPECT_EQ(writeAll(-1, "abc").error, EBADF);
    EXPECT_EQ(readToEnd(-1, bytes), EBADF);
}

// With a signal that ends the program noted, what a descriptor takes or gives at once
// still goes; where the loop would have to wait, it stops with EINTR.
TEST(DescriptorIo, ANotedEndingSignalEndsOnlyTheWaiting) {
    installSignalHandlers();
    ::raise(SIGTERM);
    ASSERT_EQ(pendingSignal(), SIGTERM);
    const std::string bytes = knownBytes(manyPipesFull);

    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
    const WriteAllResult refused = writeAll(ends[1], bytes);
    EXPECT_EQ(refused.error, EINTR);
    EXPECT_GT(refused.written, 0u) << "the pipe took what it had room for";
    EXPECT_LT(refused.written, bytes.size());
    std::string received;
    EXPECT_EQ(readToEnd(ends[0], received), EINTR) << "the writer is still there, so more could come";
    EXPECT_TRUE(received == bytes.substr(0, refused.written));
    ::close(ends[0]);
    ::close(ends[1]);

    ASSERT_EQ(::pipe(ends), 0);
    const WriteAllResult waited = writeAll(ends[1], bytes, Waiting::BeforeEachPiece);
    EXPECT_EQ(waited.error, EINTR) << "a blocking pipe is not written once it is full";
    EXPECT_GT(waited.written, 0u);
    EXPECT_LT(waited.written, bytes.size());
    ::close(ends[0]);
    ::close(ends[1]);

    char name[] = "/tmp/korvanth-io-XXXXXX";
    const int file = ::mkstemp(name);
    ASSERT_GE(file, 0);
    ::unlink(name);
    EXPECT_EQ(writeAll(file, bytes).written, bytes.size()) << "a file never makes the loop wait";
    ::close(file);
    clearPendingSignal();
}

TEST(DescriptorIo, OnlyADescriptorThatCanMakeAWriterWaitIsWaitedFor) {
    char name[] = "/tmp/korvanth-io-XXXXXX";
    const int file = ::mkstemp(name);
    ASSERT_GE(file, 0);
    ::unlink(name);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    EXPECT_EQ(waitingFor(file), Waiting::WhenRefused);
    EXPECT_EQ(waitingFor(null), Waiting::WhenRefused);
    EXPECT_EQ(waitingFor(ends[1]), Waiting::BeforeEachPiece);
    for (int fd : {file, null, ends[0], ends[1]}) ::close(fd);
}

}  // namespace
}  // namespace korvanth
