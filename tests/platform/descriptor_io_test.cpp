#include "platform/descriptor_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/signals.h"
#include "support/known_bytes.h"
#include "support/process_launcher.h"

namespace korvanth {
namespace {

using namespace std::chrono_literals;

using testing::knownBytes;

std::atomic<int> interruptions{0};

void countInterruption(int) { ++interruptions; }

// A handler installed without SA_RESTART, so that a blocked call it interrupts returns
// early instead of going on.
struct InterruptionHandler {
    struct sigaction previous {};
    InterruptionHandler() {
        struct sigaction action {};
        action.sa_handler = countInterruption;
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, &previous);
        interruptions = 0;
    }
    ~InterruptionHandler() { sigaction(SIGALRM, &previous, nullptr); }
};

// A thread of this process as the kernel knows it.
struct TestedThread {
    pthread_t handle = ::pthread_self();
    pid_t id = static_cast<pid_t>(::syscall(SYS_gettid));
    std::string proc = "/proc/self/task/" + std::to_string(id);
};

// Whether the thread sleeps in system call `call`: its state is S and the call is that one.
bool sleepsIn(const TestedThread& thread, long call) {
    std::ifstream stat(thread.proc + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= line.size() || line[nameEnd + 2] != 'S') return false;
    std::ifstream syscallFile(thread.proc + "/syscall");
    long number = -1;
    return syscallFile >> number && number == call;
}

// Sends the signal once the thread is seen asleep in `call`, and waits for its handler
// to have run: the call it interrupted has then returned.
bool interruptWhenAsleepIn(const TestedThread& thread, long call) {
    const int before = interruptions;
    if (!testing::waitUntil([&] { return sleepsIn(thread, call); }, 10s)) return false;
    ::pthread_kill(thread.handle, SIGALRM);
    return testing::waitUntil([&] { return interruptions > before; }, 10s);
}

// The helper thread must not take the signals sent to the tested one.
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

bool threadStateReadable(const TestedThread& thread) {
    std::ifstream in(thread.proc + "/syscall");
    std::string text;
    return static_cast<bool>(in >> text);
}

constexpr std::size_t manyPipesFull = 4 << 20;

// The signal comes twice, each time once the write is seen blocked on the full pipe: the
// first write has put a pipe's worth in and is cut short, the next has put nothing in
// and fails with EINTR. Neither is an ending signal, so the loop goes on.
TEST(DescriptorIo, AWriteInterruptedAndCutShortStillDeliversEveryByteInOrder) {
    const TestedThread tested;
    if (!threadStateReadable(tested))
        GTEST_SKIP() << "no " << tested.proc << "/syscall to see the write wait";
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string bytes = knownBytes(manyPipesFull);
    std::string received;
    bool interrupted = false;
    InterruptionHandler handler;
    std::thread reader = threadWithoutAlarms([&] {
        interrupted = interruptWhenAsleepIn(tested, SYS_write) && interruptWhenAsleepIn(tested, SYS_write);
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0) received.append(buffer, got);
    });
    const WriteAllResult result = writeAll(ends[1], bytes);
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    EXPECT_TRUE(interrupted) << "the write was not seen waiting";
    EXPECT_EQ(interruptions.load(), 2);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.written, bytes.size());
    EXPECT_TRUE(received == bytes) << "received " << received.size() << " of " << bytes.size() << " bytes";
}

// Before each piece the read is seen waiting on the empty pipe and interrupted: it fails
// with EINTR, and the loop reads on.
TEST(DescriptorIo, AReadInterruptedOnTheWayGathersEverythingToTheEnd) {
    const TestedThread tested;
    if (!threadStateReadable(tested)) GTEST_SKIP() << "no " << tested.proc << "/syscall to see the read wait";
    ::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    constexpr std::size_t piece = 40000;
    constexpr int pieces = 6;
    const std::string bytes = knownBytes(piece * pieces);
    bool interrupted = true;
    InterruptionHandler handler;
    std::thread writer = threadWithoutAlarms([&] {
        for (std::size_t at = 0; at < bytes.size() && interrupted; at += piece) {
            interrupted = interruptWhenAsleepIn(tested, SYS_read);
            if (::write(ends[1], bytes.data() + at, piece) != static_cast<ssize_t>(piece)) break;
        }
        ::close(ends[1]);
    });
    std::string received = "kept";
    const int error = readToEnd(ends[0], received);
    // Closed first, so that a read that gave up early cannot leave the writer waiting.
    ::close(ends[0]);
    writer.join();
    EXPECT_TRUE(interrupted) << "the read was not seen waiting";
    EXPECT_EQ(interruptions.load(), pieces);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(received == "kept" + bytes) << "received " << received.size() << " bytes";
}

TEST(DescriptorIo, AFullDeviceIsReportedAsNoSpace) {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0) GTEST_SKIP() << "no /dev/full to refuse the write";
    const WriteAllResult result = writeAll(full, "abc");
    EXPECT_EQ(result.error, ENOSPC);
    EXPECT_EQ(result.written, 0u);
    ::close(full);
}

TEST(DescriptorIo, AFailureIsReportedWithItsErrno) {
    ::signal(SIGPIPE, SIG_IGN);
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
