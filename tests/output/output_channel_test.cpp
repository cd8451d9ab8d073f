#include "output/output_channel.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/fatal_error.h"
#include "support/known_bytes.h"
#include "support/scripted_devices.h"
#include "support/temp_folder.h"

namespace korvanth {
namespace {

namespace fs = std::filesystem;
using testing::knownBytes;
using testing::readWholeFile;
using testing::TempFolder;
using testing::writeWholeFile;

std::optional<FatalFailure> failureOf(auto&& action) {
    try {
        action();
    } catch (const FatalFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

void expectFailure(const std::optional<FatalFailure>& failure, FatalError error, CodeLocation location) {
    ASSERT_TRUE(failure.has_value()) << "no failure raised";
    EXPECT_EQ(failure->error, error) << fatalErrorMessage(failure->error);
    EXPECT_EQ(failure->location, location) << codeLocationText(failure->location);
}

// A disc file never asks where the printer is.
testing::ScriptedDevices noPrinter;

bool isOpenDescriptor(int fd) { return fd >= 0 && ::fcntl(fd, F_GETFD) != -1; }

TEST(DiscChannel, ReplacesALongerExistingFileOnlyOnceTextArrives) {
    struct Case {
        std::string written;
    };
    for (const Case& c : {Case{""}, Case{"abc"}, Case{knownBytes(70000)}}) {
        TempFolder folder;
        std::string name = folder.file("quad.dat");
        writeWholeFile(name, std::string(100000, 'x'));
        OutputChannel channel{noPrinter};
        openChannel(channel, Destination::DiscFile, name);
        EXPECT_EQ(readWholeFile(name).size(), 100000u) << "emptied at the open";
        writeText(channel, c.written);
        writeText(channel, "\r\n");
        closeChannel(channel);
        EXPECT_EQ(readWholeFile(name), c.written + "\r\n");
    }
}

TEST(DiscChannel, OpenAndCloseWithNothingWrittenEmptiesTheFile) {
    TempFolder folder;
    std::string name = folder.file("quad.dat");
    writeWholeFile(name, "an older listing\r\n");
    OutputChannel channel{noPrinter};
    openChannel(channel, Destination::DiscFile, name);
    closeChannel(channel);
    EXPECT_TRUE(fs::exists(name));
    EXPECT_EQ(readWholeFile(name), "");
}

TEST(DiscChannel, ManyPiecesOfEverySizeLandInOrder) {
    TempFolder folder;
    std::string name = folder.file("quad.dat");
    std::string bytes = knownBytes(300000);
    OutputChannel channel{noPrinter};
    openChannel(channel, Destination::DiscFile, name);
    std::size_t at = 0;
    for (std::size_t size : {1u, 77u, 65535u, 2u, 65536u, 100000u, 9u}) {
        writeText(channel, std::string_view(bytes).substr(at, size));
        at += size;
    }
    writeText(channel, std::string_view(bytes).substr(at));
    closeChannel(channel);
    EXPECT_EQ(readWholeFile(name), bytes);
}

TEST(DiscChannel, ClosingTwiceOrUnopenedIsHarmless) {
    TempFolder folder;
    std::string name = folder.file("quad.dat");
    OutputChannel unopened{noPrinter};
    EXPECT_NO_THROW(closeChannel(unopened));

    OutputChannel channel{noPrinter};
    openChannel(channel, Destination::DiscFile, name);
    writeText(channel, "line");
    writeText(channel, "\r\n");
    int fd = channel.disc.fd;
    closeChannel(channel);
    EXPECT_FALSE(isOpenDescriptor(fd));
    EXPECT_NO_THROW(closeChannel(channel));
    EXPECT_EQ(readWholeFile(name), "line\r\n");
}

TEST(DiscChannel, OpenStartsTheDiscColumnAgainAndKeepsThePrinters) {
    TempFolder folder;
    OutputChannel channel{noPrinter};
    channel.discPrint.printColumn = 40;
    channel.printerPrint.printColumn = 12;
    openChannel(channel, Destination::DiscFile, folder.file("quad.dat"));
    EXPECT_EQ(channelPrintState(channel).printColumn, 1);
    EXPECT_EQ(&channelPrintState(channel), &channel.discPrint);
    EXPECT_EQ(channel.printerPrint.printColumn, 12);
    closeChannel(channel);
}

// The names are relative, so the test works from a folder of its own.
class DiscNameWrites : public ::testing::TestWithParam<std::pair<std::string, std::string>> {
  protected:
    TempFolder folder;
    fs::path work = folder.path / "work";
    fs::path saved = fs::current_path();
    void SetUp() override {
        fs::create_directories(work / "dir");
        fs::create_directories(work / "a");
        fs::current_path(work);
    }
    void TearDown() override { fs::current_path(saved); }
};

TEST_P(DiscNameWrites, WritesTheFileTheNameStandsFor) {
    auto [typed, written] = GetParam();
    OutputChannel channel{noPrinter};
    openChannel(channel, Destination::DiscFile, typed);
    writeText(channel, "HEX");
    closeChannel(channel);
    EXPECT_EQ(readWholeFile((work / written).string()), "HEX");
    std::size_t files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path)) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 1u) << "a second file was written";
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, DiscNameWrites,
    ::testing::Values(std::pair<std::string, std::string>{"C:quad.dat", "quad.dat"},
                      std::pair<std::string, std::string>{"dir\\quad.dat", "dir/quad.dat"},
                      std::pair<std::string, std::string>{"../x.dat", "../x.dat"},
                      std::pair<std::string, std::string>{".x", ".x"},
                      std::pair<std::string, std::string>{"a/./b.dat", "a/b.dat"},
                      std::pair<std::string, std::string>{std::string(124, 'q') + ".dat",
                                                          std::string(124, 'q') + ".dat"}));

TEST(DiscChannel, OpenFailuresAreReportedAndLeaveNothingOpen) {
    TempFolder folder;
    fs::create_directories(folder.path / "quad.dat");
    writeWholeFile(folder.file("plain"), "x");
    struct Case {
        std::string name;
        FatalError error;
        CodeLocation location;
    };
    for (const Case& c : {
             Case{folder.file("missing/quad.dat"), FatalError::PathNotFound, CodeLocation::DiscCreate},
             Case{folder.file("plain/quad.dat"), FatalError::PathNotFound, CodeLocation::DiscOpen},
             Case{folder.file("quad.dat"), FatalError::PathFileAccessError, CodeLocation::DiscOpen},
             Case{folder.file("bad?.dat"), FatalError::BadFileName, CodeLocation::DiscNameCheck},
             Case{folder.file("quad.d.at"), FatalError::BadFileName, CodeLocation::DiscNameCheck},
             Case{folder.file(std::string(129, 'q')), FatalError::BadFileName, CodeLocation::DiscNameCheck},
         }) {
        SCOPED_TRACE(c.name);
        OutputChannel channel{noPrinter};
        expectFailure(failureOf([&] { openChannel(channel, Destination::DiscFile, c.name); }), c.error,
                      c.location);
        EXPECT_EQ(channel.disc.fd, -1);
        EXPECT_NO_THROW(closeChannel(channel));
    }
    EXPECT_FALSE(fs::exists(folder.file("bad?.dat")));
}

TEST(DiscChannel, AFullDiscIsDiskFullAtTheWriteOutThatFails) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    struct Case {
        std::size_t bytes;
        bool failsWhileWriting;  // else at the close
    };
    for (const Case& c : {Case{10, false}, Case{70000, true}}) {
        SCOPED_TRACE(c.bytes);
        OutputChannel channel{noPrinter};
        openChannel(channel, Destination::DiscFile, "/dev/full");
        int fd = channel.disc.fd;
        std::optional<FatalFailure> failure =
            failureOf([&] { writeText(channel, std::string(c.bytes, 'x')); });
        EXPECT_EQ(failure.has_value(), c.failsWhileWriting);
        if (!failure) {
            failure = failureOf([&] { closeChannel(channel); });
        }
        expectFailure(failure, FatalError::DiskFull, CodeLocation::DiscWrite);
        EXPECT_FALSE(isOpenDescriptor(fd)) << "file left open after the failure";
        EXPECT_NO_THROW(closeChannel(channel));
    }
}

// After a failure or a signal the program closes what is left and keeps what was
// written; the statement the failure cut short is not written, and a failure on the way
// is not reported again. The channel then takes the next run as a new one.
TEST(DiscChannel, ClosingAfterAFailureWritesOutWhatIsHeldBackAndReportsNothing) {
    TempFolder folder;
    const std::string name = folder.file("quad.dat");
    OutputChannel channel{noPrinter};
    openChannel(channel, Destination::DiscFile, name);
    writeText(channel, "kept\r\n");
    const int fd = channel.disc.fd;
    channel.line = "a statement cut short";
    closeChannelAfterFailure(channel);
    EXPECT_EQ(channel.disc.fd, -1);
    EXPECT_FALSE(isOpenDescriptor(fd)) << "file left open";
    EXPECT_EQ(channel.line, "");
    EXPECT_EQ(readWholeFile(name), "kept\r\n");
}

TEST(DiscChannel, ClosingAfterAFailureOnAFullDiscLetsTheHeldBackTextGo) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full to make the write-out fail";
    }
    OutputChannel channel{noPrinter};
    openChannel(channel, Destination::DiscFile, "/dev/full");
    const int fd = channel.disc.fd;
    writeText(channel, "lost");
    closeChannelAfterFailure(channel);
    EXPECT_EQ(channel.disc.fd, -1);
    EXPECT_FALSE(isOpenDescriptor(fd)) << "file left open after the failed write-out";
    EXPECT_FALSE(failureOf([&] { closeChannel(channel); }).has_value()) << "reported again at the next close";

    TempFolder folder;
    const std::string next = folder.file("next.dat");
    openChannel(channel, Destination::DiscFile, next);
    writeText(channel, "next run\r\n");
    closeChannel(channel);
    EXPECT_EQ(readWholeFile(next), "next run\r\n") << "the failed run's text came along";
}

// Exit codes of the child that writes against a file-size limit.
enum ChildResult { Passed = 0, NoFailure = 10, WrongFailure = 11, LeftOpen = 12, NotOpened = 13 };

int writeAgainstSizeLimit(const std::string& name, const std::string& bytes) {
    OutputChannel channel{noPrinter};
    if (failureOf([&] { openChannel(channel, Destination::DiscFile, name); })) {
        return NotOpened;
    }
    int fd = channel.disc.fd;
    std::optional<FatalFailure> failure = failureOf([&] {
        for (std::size_t at = 0; at < bytes.size(); at += 1000) {
            writeText(channel, std::string_view(bytes).substr(at, 1000));
        }
        closeChannel(channel);
    });
    if (!failure) {
        return NoFailure;
    }
    if (failure->error != FatalError::DiskFull || failure->location != CodeLocation::DiscWrite) {
        return WrongFailure;
    }
    return isOpenDescriptor(fd) ? LeftOpen : Passed;
}

TEST(DiscChannel, AFileSizeLimitKeepsExactlyTheBytesItAllowed) {
    TempFolder folder;
    std::string name = folder.file("quad.dat");
    std::string bytes = knownBytes(200000);
    constexpr rlim_t limit = 100000;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit fileSize{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
        ::_exit(writeAgainstSizeLimit(name, bytes));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), Passed);
    EXPECT_EQ(readWholeFile(name), bytes.substr(0, limit));
}

// The printer is the one the test names; it works from a folder of its own, so that a
// disc file written by mistake would show.
class PrinterChannel : public ::testing::Test {
  protected:
    TempFolder folder;
    testing::ScriptedDevices devices;
    fs::path savedFolder = fs::current_path();

    void SetUp() override {
        ::signal(SIGPIPE, SIG_IGN);
        fs::current_path(folder.path);
    }
    void TearDown() override { fs::current_path(savedFolder); }
    void fakeSpooler(const std::string& script) {
        fs::create_directories(folder.path / "bin");
        std::string lp = (folder.path / "bin" / "lp").string();
        writeWholeFile(lp, "#!/bin/sh\n" + script + "\n");
        fs::permissions(lp, fs::perms::owner_all);
        devices.printer = {PrinterPlace::Kind::Spooler, lp};
    }
};

TEST_F(PrinterChannel, AFileAsPrinterOpensAtTheFirstCharacterAndCollectsEveryRun) {
    std::string printer = folder.file("printer");
    devices.printTo(printer);
    const std::vector<std::string> runs{"first run\r\n", "second\x1b run\r\n", knownBytes(150000)};
    std::string printed;
    OutputChannel channel{devices};
    for (std::size_t at = 0; at < runs.size(); ++at) {
        const std::string& run = runs[at];
        SCOPED_TRACE(at);
        openChannel(channel, Destination::Printer, "Quad.Dat");
        EXPECT_EQ(channel.printer.fd, -1) << "opened before the first character";
        writeText(channel, std::string_view(run).substr(0, 5));
        writeText(channel, std::string_view(run).substr(5));
        if (run.size() < 65536) {
            EXPECT_EQ(readWholeFile(printer), printed) << "a file's text is held back";
        }
        if (at == 0) {
            writeOutPrinter(channel);
            EXPECT_EQ(readWholeFile(printer), printed + run) << "not written out before the screen moves on";
        }
        printed += run;
        closeChannel(channel);
        EXPECT_EQ(channel.printer.fd, -1);
        EXPECT_EQ(readWholeFile(printer), printed) << "the close leaves text held back";
    }
    EXPECT_FALSE(fs::exists(folder.file("Quad.Dat"))) << "a printer run wrote a disc file";
}

// A printer that is not a file prints as it is fed: each line, and what follows the last
// line end, reaches it at once.
TEST_F(PrinterChannel, ADevicePrinterIsHandedEachLineAtOnce) {
    const std::string fifo = folder.file("lp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    devices.printTo(fifo);
    OutputChannel channel{devices};
    openChannel(channel, Destination::Printer, "Quad.Dat");
    const auto received = [&] {
        std::string bytes(256, '\0');
        const ssize_t size = ::read(reader, bytes.data(), bytes.size());
        bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
        return bytes;
    };
    writeText(channel, "HEX 1\r\nHEX");
    EXPECT_EQ(received(), "HEX 1\r\nHEX");
    writeText(channel, " 2\r\n");
    EXPECT_EQ(received(), " 2\r\n");
    closeChannel(channel);
    EXPECT_EQ(received(), "");
    ::close(reader);
}

TEST_F(PrinterChannel, ARefusedWriteIsReportedAndClosesThePrinter) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    devices.printTo("/dev/full");
    OutputChannel channel{devices};
    openChannel(channel, Destination::Printer, "Quad.Dat");
    expectFailure(failureOf([&] { writeText(channel, "A"); }), FatalError::OutOfPaper,
                  CodeLocation::PrinterWrite);
    EXPECT_EQ(channel.printer.fd, -1);
    EXPECT_NO_THROW(closeChannel(channel));
}

TEST_F(PrinterChannel, NoPrinterIsDeviceUnavailableAtTheFirstCharacter) {
    OutputChannel channel{devices};
    openChannel(channel, Destination::Printer, "Quad.Dat");
    writeText(channel, "");
    expectFailure(failureOf([&] { writeText(channel, "\r\n"); }), FatalError::DeviceUnavailable,
                  CodeLocation::PrinterOpen);
    EXPECT_EQ(channel.printer.fd, -1);
}

TEST_F(PrinterChannel, APrinterThatCannotBeOpenedIsDeviceUnavailable) {
    devices.printTo(folder.file("no/such/printer"));
    OutputChannel channel{devices};
    openChannel(channel, Destination::Printer, "Quad.Dat");
    expectFailure(failureOf([&] { writeText(channel, "x"); }), FatalError::DeviceUnavailable,
                  CodeLocation::PrinterOpen);
}

TEST_F(PrinterChannel, TheSpoolerReceivesTheBytesAndItsFailureIsReportedAtTheClose) {
    std::string spooled = folder.file("spooled");
    fakeSpooler("cat > '" + spooled + "'");
    OutputChannel channel{devices};
    openChannel(channel, Destination::Printer, "Quad.Dat");
    writeText(channel, "HEX 1");
    writeText(channel, "\r\n");
    EXPECT_GT(channel.printer.spooler, 0);
    EXPECT_NO_THROW(closeChannel(channel));
    EXPECT_EQ(readWholeFile(spooled), "HEX 1\r\n");

    fakeSpooler("cat > /dev/null; exit 1");
    openChannel(channel, Destination::Printer, "Quad.Dat");
    writeText(channel, "HEX 2");
    expectFailure(failureOf([&] { closeChannel(channel); }), FatalError::DeviceUnavailable,
                  CodeLocation::PrinterSpooler);
    EXPECT_EQ(channel.printer.fd, -1);
    EXPECT_EQ(channel.printer.spooler, -1);
    EXPECT_NO_THROW(closeChannel(channel));

    // After a failure the spooler's own is not reported; it is still waited for, so that
    // it does not stay behind, and the printer is closed.
    openChannel(channel, Destination::Printer, "Quad.Dat");
    writeText(channel, "HEX 3");
    const pid_t spooler = channel.printer.spooler;
    ASSERT_GT(spooler, 0);
    closeChannelAfterFailure(channel);
    EXPECT_EQ(channel.printer.spooler, -1);
    EXPECT_EQ(channel.printer.fd, -1);
    errno = 0;
    EXPECT_EQ(::waitpid(spooler, nullptr, WNOHANG), -1) << "the spooler was not waited for";
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace korvanth
