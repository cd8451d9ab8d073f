// How the built program ends when a destination fails, a reply is broken off, or a
// signal arrives: the exact report, what the file keeps, and the exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "common/fatal_error.h"
#include "support/golden_texts.h"
#include "support/listing_run.h"
#include "support/program_launch.h"

namespace korvanth {
namespace {

using testing::korvanthLaunch;
using testing::Launch;
using testing::Process;
using testing::reportLine;
using testing::RunResult;
using testing::TempFolder;

const std::string& filePrompt = testing::fileNamePrompt;
const std::string sectorPrompt = "How many Sectors";
// The line break is part of the text, so a report that follows it can be matched as one string
// with ends_with.
const std::string discStandby = testing::discStandby + "\r\n";
// The screen text for one printed sector. The tests repeat it once for each sector begun, so three
// sectors give three copies in a row.
const std::string printerStandby = "\r\n\r\n\r\n" + testing::printerStandby + "\r\n";

// Runs the program to its end with all replies given beforehand. The tests pass a limit in bytes
// to make writing fail partway; the default of -1 is for runs that need none.
RunResult run(const TempFolder& folder, const std::string& input, std::vector<std::string> environment = {},
              long fileSizeLimit = -1) {
    Launch launch = korvanthLaunch(folder, input);
    launch.environment = std::move(environment);
    launch.fileSizeLimit = fileSizeLimit;
    return testing::run(launch);
}

// The program on a pipe that the test keeps feeding.
Launch fedLaunch(const TempFolder& folder, std::vector<std::string> environment = {}) {
    Launch launch = korvanthLaunch(folder);
    // With input held open the program waits at a question instead of meeting the end of its
    // input, so a test can look at files or send a signal at that moment.
    launch.keepInputOpen = true;
    launch.environment = std::move(environment);
    return launch;
}

// Each name must fail as soon as it is entered. The replies after it are supplied all the same, so
// a program that wrongly went on would show the sector question and be caught by the last check.
TEST(FailureSession, DiscFileNamesThatCannotBeOpenedEndBeforeTheSectorQuestion) {
    struct Case {
        std::string name;
        FatalError error;
        CodeLocation location;
    };
    // The four names cover different places of failure: a missing parent folder, a character or a
    // second dot that the name check refuses, and a name that passes the check but is an existing
    // folder.
    const std::vector<Case> cases{
        {"nodir/x.dat", FatalError::PathNotFound, CodeLocation::DiscCreate},
        {"a*b.dat", FatalError::BadFileName, CodeLocation::DiscNameCheck},
        {"a.b.c", FatalError::BadFileName, CodeLocation::DiscNameCheck},
        {"sub", FatalError::PathFileAccessError, CodeLocation::DiscOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that nothing left by one name can change the outcome of
        // the next.
        TempFolder folder;
        std::filesystem::create_directory(folder.path / "sub");
        RunResult result = run(folder, "\nd\n" + c.name + "\n1\n\n\n\nN\n");
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_TRUE(result.output.ends_with(filePrompt + c.name + "\r\n" + reportLine(c.error, c.location)))
            << result.output;
        EXPECT_EQ(result.output.find(sectorPrompt), std::string::npos);
    }
}

TEST(FailureSession, FullDiscKeepsWhatWasWritten) {
    TempFolder folder;
    // /dev/full opens normally and refuses each write for want of space, so the failure comes
    // after the standby line and not at the file question.
    RunResult full = run(folder, "\nd\n/dev/full\n1\n\n\n\nN\n");
    EXPECT_EQ(full.exitStatus, 1);
    EXPECT_TRUE(
        full.output.ends_with(discStandby + reportLine(FatalError::DiskFull, CodeLocation::DiscWrite)))
        << full.output;

    // The sector question gets a blank reply in the limited runs below, and the listing they are
    // held against is the one for 9 sectors.
    const std::string listing = testing::ListingRun().produce(testing::discSettings(9));
    for (long limit : {5000L, 100000L, 300000L}) {
        TempFolder limited;
        RunResult result = run(limited, "\nd\nquad.dat\n\n\n\n\nN\n", {}, limit);
        EXPECT_EQ(result.exitStatus, 1) << limit;
        EXPECT_TRUE(result.output.ends_with(reportLine(FatalError::DiskFull, CodeLocation::DiscWrite)));
        const std::string kept = testing::readWholeFile(limited.file("quad.dat"));
        // The size is checked apart from the content: the prefix check alone would also pass for
        // an empty file. With a limit of 5000 exactly 5000 bytes must remain, even if that cuts a
        // line.
        EXPECT_EQ(kept.size(), static_cast<std::size_t>(limit));
        EXPECT_EQ(kept, listing.substr(0, kept.size()));
    }
}

TEST(FailureSession, PrinterFileGetsThePrinterListing) {
    TempFolder folder;
    const std::string printer = folder.file("printer.txt");
    RunResult result = run(folder, "\np\n2\n\n\nN\n", {"KORVANTH_PRINTER=" + printer});
    EXPECT_EQ(result.exitStatus, 0);
    testing::ListingRun engine;
    testing::ListingSettings settings = testing::discSettings(2);
    settings.destination = Destination::Printer;
    EXPECT_EQ(testing::readWholeFile(printer), engine.produce(settings));
    const std::string question = testing::anotherRunPrompt + "N\r\n";
    // Two sectors were asked for, so the standby text appears twice before the question about
    // another run.
    EXPECT_TRUE(result.output.ends_with(testing::printerHighestPrompt + "\r\n" + printerStandby +
                                        printerStandby + "\r\n\r\n\r\n" + question))
        << result.output;
    EXPECT_FALSE(std::filesystem::exists(folder.file("Quad.Dat")));
}

struct PrinterFailureCase {
    std::string name;
    std::vector<std::string> environment;
    FatalError error;
    CodeLocation location;
};

// Expects the failure during the first sector: exactly one standby text stands between the last
// prompt and the report. That holds both for a printer that cannot be opened and for one that
// refuses the first output.
void expectPrinterFailure(const PrinterFailureCase& c) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    RunResult result = run(folder, "\np\n\n\n\nN\n", c.environment);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(result.output.ends_with(testing::printerHighestPrompt + "\r\n" + printerStandby +
                                        reportLine(c.error, c.location)))
        << result.output;
}

TEST(FailureSession, PrinterFailures) {
    expectPrinterFailure({"cannot open",
                          {"KORVANTH_PRINTER=/nonexistent/dir/lp"},
                          FatalError::DeviceUnavailable,
                          CodeLocation::PrinterOpen});
    // The skip stands between the two cases, so the one that cannot open its printer has run
    // already and needs no /dev/full.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to be a printer out of paper";
    expectPrinterFailure(
        {"out of paper", {"KORVANTH_PRINTER=/dev/full"}, FatalError::OutOfPaper, CodeLocation::PrinterWrite});
}

// Without a printer named, the program looks for the machine's own and then the spooler.
TEST(FailureSession, NoPrinterAtAllIsDeviceUnavailable) {
    if (std::filesystem::exists("/dev/lp0") || std::filesystem::exists("/dev/usb/lp0")) {
        GTEST_SKIP() << "this machine has a printer, which the program would find";
    }
    // The PATH leads nowhere, so no spooler command can be found through it, and the printer
    // variable is listed without a value.
    expectPrinterFailure({"no printer",
                          {"PATH=/nonexistent", "KORVANTH_PRINTER"},
                          FatalError::DeviceUnavailable,
                          CodeLocation::PrinterOpen});
}

// The sector a printed listing had reached: the number in its last page title.
int lastSectorTitled(const std::string& listing) {
    const std::size_t title = listing.rfind("Sector");
    // Skips the six letters of the word and reads the number from the next eight characters; stoi
    // passes over leading blanks and stops at the first character that is no digit. A listing cut
    // off before its first title gives 0.
    return title == std::string::npos ? 0 : std::stoi(listing.substr(title + 6, 8));
}

// A printer file that fills up keeps every byte it took, and the failure is reported
// while the screen still shows the sector whose line failed.
TEST(FailureSession, PrinterFileThatFillsUpKeepsWhatItTook) {
    testing::ListingSettings settings = testing::discSettings(9);
    settings.destination = Destination::Printer;
    const std::string listing = testing::ListingRun().produce(settings);
    // The limits lie far apart so that the failure falls at different depths of the listing.
    for (long limit : {5000L, 100000L, 300000L, 470000L}) {
        SCOPED_TRACE(limit);
        TempFolder folder;
        const std::string printer = folder.file("printer.txt");
        RunResult result = run(folder, "\np\n\n\n\nN\n", {"KORVANTH_PRINTER=" + printer}, limit);
        EXPECT_EQ(result.exitStatus, 1);
        const std::string kept = testing::readWholeFile(printer);
        EXPECT_EQ(kept, listing.substr(0, static_cast<std::size_t>(limit)));
        std::string standbys;
        // One standby text for each sector reached: if the last title kept is that of sector 3,
        // the screen must show three of them and then the report.
        for (int sector = lastSectorTitled(kept); sector > 0; --sector) standbys += printerStandby;
        EXPECT_TRUE(
            result.output.ends_with(testing::printerHighestPrompt + "\r\n" + standbys +
                                    reportLine(FatalError::DeviceIoError, CodeLocation::PrinterWrite)))
            << result.output;
    }
}

// The byte 3 is what Ctrl-C types. Arriving within a piped reply it ends the program as an
// interrupt would, with 128 + 2 = 130, after the characters already typed have been echoed.
TEST(FailureSession, BreakInAPipedReply) {
    TempFolder folder;
    RunResult result = run(folder, "\nd\nq.dat\n12\x03\n");
    EXPECT_EQ(result.exitStatus, 130);
    EXPECT_TRUE(result.output.ends_with(testing::sectorsPrompt + "12*Break*")) << result.output;
    EXPECT_TRUE(std::filesystem::exists(folder.file("q.dat"))) << "the file was opened at its question";
}

// A named pipe shows when the printer is closed: its reader meets the end of the data only once no
// writer has it open.
TEST(FailureSession, PrinterIsClosedBeforeTheLastQuestion) {
    TempFolder folder;
    const std::string fifo = folder.file("printer.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Process program(fedLaunch(folder, {"KORVANTH_PRINTER=" + fifo}));
    // The replies stop short of the last question, which keeps the program alive while the printer
    // is examined.
    program.type("\np\n1\n\n\n");
    std::string printed;
    // Set by the reader thread and polled by the test, hence atomic. The printed text is not, and
    // may be read only after the join.
    std::atomic<bool> printerClosed = false;
    // Opening a named pipe for reading waits for a writer, so it is done in a thread of its own
    // while the test follows the program's output.
    std::thread reader([&] {
        int fd = ::open(fifo.c_str(), O_RDONLY);
        char buffer[65536];
        ssize_t got;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0) printed.append(buffer, got);
        ::close(fd);
        printerClosed = true;
    });
    ASSERT_TRUE(program.waitForOutput("another Quadrent/Sector?"));
    // The program now waits for the answer; the printer must already be closed.
    EXPECT_TRUE(testing::waitUntil([&] { return printerClosed.load(); }));
    program.type("N\n");
    EXPECT_EQ(program.wait().exitStatus, 0);
    reader.join();
    EXPECT_NE(printed.find("REPORT FOR QUADRANT"), std::string::npos);
}

TEST(FailureSession, DiscFileIsWholeBeforeTheLastQuestion) {
    TempFolder folder;
    Process program(fedLaunch(folder, {}));
    program.type("\nd\nq.dat\n1\n\n\n\n");
    ASSERT_TRUE(program.waitForOutput("another Quadrent/Sector?"));
    // The program now waits for the answer; nothing of the listing may still be held back.
    EXPECT_EQ(testing::readWholeFile(folder.file("q.dat")),
              testing::ListingRun().produce(testing::discSettings(1)));
    program.type("N\n");
    EXPECT_EQ(program.wait().exitStatus, 0);
}

// The listing goes into a named pipe that the test reads slowly. Once the pipe is full the program
// has to wait in its writing, so the signal finds it there and not at the end.
TEST(FailureSession, SignalDuringTheListingKeepsAPrefixOfIt) {
    TempFolder folder;
    const std::string fifo = folder.file("quad.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Process program(fedLaunch(folder));
    program.type("\nd\nquad.fifo\n\n\n\n\n");
    // This open waits until the program opens the pipe for writing, so the replies that name the
    // file must have been typed before it.
    int fd = ::open(fifo.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::string received;
    char buffer[4096];
    // Read a little, so that the program is in the middle of its listing, then stop it.
    while (received.size() < 100000) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        ASSERT_GT(got, 0);
        received.append(buffer, got);
    }
    ::kill(program.pid, SIGTERM);
    // What the program wrote before it ended may still lie in the pipe; it is read up to the end
    // of the data, so that the comparison covers all of it.
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) received.append(buffer, got);
    ::close(fd);
    EXPECT_EQ(program.wait().exitStatus, 143);
    const std::string listing = testing::ListingRun().produce(testing::discSettings(9));
    // A strictly shorter text proves that the signal did cut the listing; without this a run that
    // finished first would pass the prefix check.
    EXPECT_LT(received.size(), listing.size());
    EXPECT_EQ(received, listing.substr(0, received.size()));
    EXPECT_TRUE(program.output().ends_with(discStandby)) << "no report after a signal";
}

TEST(FailureSession, SignalAtAPrompt) {
    struct Case {
        int signalNumber;
        int status;
        std::string ending;
    };
    const std::string& prompt = testing::quadrantPrompt;
    // The statuses are 128 plus the signal's number: 2 gives 130, 15 gives 143 and 1 gives 129.
    // Only the interrupt adds a text; after the other two the screen ends with the bare prompt.
    for (const Case& c :
         {Case{SIGINT, 130, prompt + "*Break*"}, Case{SIGTERM, 143, prompt}, Case{SIGHUP, 129, prompt}}) {
        SCOPED_TRACE(c.signalNumber);
        TempFolder folder;
        Process program(fedLaunch(folder));
        // The signal must wait for the prompt, or it could arrive while the program is still
        // starting and the expected ending would not be there.
        ASSERT_TRUE(program.waitForOutput("Enter Quadrant Number"));
        ::kill(program.pid, c.signalNumber);
        EXPECT_EQ(program.wait().exitStatus, c.status);
        EXPECT_TRUE(program.output().ends_with(c.ending)) << program.output();
    }
}

TEST(FailureSession, NoMemoryAtStartUp) {
    TempFolder folder;
    RunResult result = run(folder, "\nd\n\n1\n\n\n\nN\n", {std::string("LD_PRELOAD=") + NO_MEMORY_PROBE});
    EXPECT_EQ(result.exitStatus, 1);
    // The whole output is compared, not just its end: the report must come before any question is
    // shown. The replies choose a disc file, yet none may have been created.
    EXPECT_EQ(result.output, "\r\nOut of memory\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder.file("Quad.Dat")));
}

}  // namespace
}  // namespace korvanth
