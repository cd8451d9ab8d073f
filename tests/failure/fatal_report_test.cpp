/*
 * Checks the report and the exit status for a fatal error on both kinds of console. On a stream
 * the report is all that is written; in screen mode the report and a key prompt are placed on the
 * screen and one key is awaited. Both tests call reportFatalError first and endAfterFailure after
 * it, with a fresh ReportFixture for each case.
 */
#include "failure/fatal_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "support/golden_texts.h"
#include "support/scripted_devices.h"
#include "support/temp_folder.h"

namespace korvanth {
namespace {

using testing::readWholeFile;
using testing::ScriptedDevices;
using testing::TempFolder;

// The member order matters: console is built from devices and screenFile from folder, so each must
// be declared after what it uses. The destructor closes the file before the folder member is
// destroyed.
struct ReportFixture {
    TempFolder folder;
    ScriptedDevices devices;
    Console console{devices};
    std::string screenFile = folder.file("screen");

    ReportFixture() { console.outFd = ::open(screenFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); }
    ~ReportFixture() { ::close(console.outFd); }
    // A copy would close the same descriptor a second time.
    ReportFixture(const ReportFixture&) = delete;
    ReportFixture& operator=(const ReportFixture&) = delete;
};

TEST(FatalReport, ReportLines) {
    struct Case {
        FatalFailure failure;
        std::string expected;
        int status;
    };
    // The disc and printer reports are worded from error and location, while running out of memory
    // and Break have fixed texts without a location. Break also starts no new line and ends with
    // 130 instead of 1.
    const std::vector<Case> cases{
        {{FatalError::DiskFull, CodeLocation::DiscWrite},
         testing::reportLine(FatalError::DiskFull, CodeLocation::DiscWrite),
         1},
        {{FatalError::DeviceUnavailable, CodeLocation::PrinterOpen},
         testing::reportLine(FatalError::DeviceUnavailable, CodeLocation::PrinterOpen),
         1},
        {{FatalError::OutOfMemory, CodeLocation::StartUpMemory}, "\r\nOut of memory\r\n", 1},
        {{FatalError::Break, CodeLocation::ConsoleBreak}, "*Break*", 130},
    };
    for (const Case& c : cases) {
        ReportFixture fixture;
        ::write(fixture.console.outFd, "typed", 5);
        reportFatalError(fixture.console, c.failure);
        EXPECT_EQ(endAfterFailure(fixture.console, c.failure), c.status);
        // Comparing the whole file shows that the report comes once, right after the text already
        // written, with nothing behind it.
        EXPECT_EQ(readWholeFile(fixture.screenFile), "typed" + c.expected) << "no key prompt on a stream";
    }
}

// Running out of memory in the middle of the dialog waits for the key as every other
// failure does.
TEST(FatalReport, ScreenReportWaitsForOneKey) {
    struct Case {
        FatalFailure failure;
        std::string report;
    };
    for (const Case& c : {Case{{FatalError::PathNotFound, CodeLocation::DiscCreate},
                               testing::reportText(FatalError::PathNotFound, CodeLocation::DiscCreate)},
                          Case{{FatalError::OutOfMemory, CodeLocation::StartUpMemory}, "Out of memory"}}) {
        SCOPED_TRACE(c.report);
        ReportFixture fixture;
        fixture.console.mode = ConsoleMode::Screen;
        // The second key is there to be left over; a wait that took both would leave the queue
        // empty.
        fixture.devices.keys = {Key{KeyKind::Character, 'x'}, Key{KeyKind::Character, 'y'}};
        reportFatalError(fixture.console, c.failure);
        EXPECT_EQ(endAfterFailure(fixture.console, c.failure), 1);
        EXPECT_EQ(fixture.devices.keys.size(), 1u) << "exactly one key is taken";
        EXPECT_EQ(fixture.devices.pausedMilliseconds, 300) << "keys typed before the prompt are dropped";
        EXPECT_EQ(fixture.devices.discards, 1);
        EXPECT_EQ(screenRowText(fixture.console.screen, 1).substr(0, 1), " ");
        // Padding to 80 characters demands that the rest of the row is blank.
        EXPECT_EQ(screenRowText(fixture.console.screen, 2),
                  c.report + std::string(80 - c.report.size(), ' '));
        const std::string& prompt = testing::keyPrompt;
        EXPECT_EQ(screenRowText(fixture.console.screen, 4), prompt + std::string(80 - prompt.size(), ' '));
        EXPECT_EQ(fixture.console.screen.cursorRow, 5);
    }
}

}  // namespace
}  // namespace korvanth
