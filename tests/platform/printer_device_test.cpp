/*
 * Exercises how a printer is chosen, opened, written and closed, using ordinary files, shell
 * scripts and /dev/full in place of a real printer. choosePrinter is checked alone; the other
 * tests build a PrinterPlace by hand and take a PrinterDevice through openPrinter, writePrinter
 * and closePrinter in that order. These calls return 0 on success and a nonzero error otherwise,
 * so a late failure can still surface at the close. The fields fd and spooler are expected back at
 * -1 once a place has been closed or could not be opened.
 */
#include "platform/printer_device.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace korvanth {
namespace {

namespace fs = std::filesystem;
using testing::readWholeFile;
using testing::TempFolder;
using testing::writeWholeFile;

// A folder with two device stand-ins, one folder holding an `lp` and one holding an
// `lp` that may not be run.
struct PrinterMachine {
    // Must stay the first member: the paths below are built from it while the object is being
    // initialised, and spooler in turn needs spoolerFolder.
    TempFolder folder;
    std::string firstDevice = folder.file("lp0");
    std::string secondDevice = folder.file("usb-lp0");
    std::string spoolerFolder = folder.file("bin");
    std::string idleFolder = folder.file("idle");
    std::string spooler = spoolerFolder + "/lp";

    PrinterMachine() {
        fs::create_directories(spoolerFolder);
        fs::create_directories(idleFolder);
        writeWholeFile(spooler, "#!/bin/sh\ncat > /dev/null\n");
        fs::permissions(spooler, fs::perms::owner_all);
        writeWholeFile(idleFolder + "/lp", "not a program\n");
        fs::permissions(idleFolder + "/lp", fs::perms::owner_read | fs::perms::owner_write);
    }
};

TEST(ChoosePrinter, TakesTheFirstPlaceThatIsThere) {
    PrinterMachine machine;
    using Kind = PrinterPlace::Kind;
    std::string missing = machine.folder.file("none");
    struct Case {
        const char* named;
        std::vector<std::string> devices;
        std::string searchPath;
        Kind kind;
        std::string path;
    };
    // A given name wins outright, even though no file is made for "/some/printer"; an empty name
    // counts as none. Devices are then tried in order, and missing ones are passed over. Last
    // comes the search path: in "idle::bin" the lp in idle lacks execute permission and the empty
    // entry yields nothing, so bin/lp is the result.
    const std::vector<Case> cases{
        {"/some/printer", {machine.firstDevice}, machine.spoolerFolder, Kind::Device, "/some/printer"},
        {"", {machine.firstDevice}, machine.spoolerFolder, Kind::Device, machine.firstDevice},
        {nullptr, {missing, machine.secondDevice}, machine.spoolerFolder, Kind::Device, machine.secondDevice},
        {nullptr,
         {missing},
         machine.idleFolder + "::" + machine.spoolerFolder,
         Kind::Spooler,
         machine.spooler},
        {nullptr, {missing}, machine.idleFolder + ":" + missing, Kind::None, ""},
        {nullptr, {}, "", Kind::None, ""},
    };
    // The machine only names its devices. They have to be created here, or the rows that expect
    // one would fall through to the spooler.
    writeWholeFile(machine.firstDevice, "");
    writeWholeFile(machine.secondDevice, "");
    for (std::size_t at = 0; at < cases.size(); ++at) {
        const Case& c = cases[at];
        SCOPED_TRACE(at);
        PrinterPlace place = choosePrinter(c.named, c.devices, c.searchPath);
        EXPECT_EQ(place.kind, c.kind);
        EXPECT_EQ(place.path, c.path);
    }
}

TEST(PrinterDevice, AFilePrinterIsCreatedAndAppendedToNeverEmptied) {
    TempFolder folder;
    PrinterPlace place{PrinterPlace::Kind::Device, folder.file("printer")};
    std::string expected;
    // The first round creates the file and the second opens it again, so the second comparison
    // fails if opening truncates it.
    for (std::string bytes : {std::string("A\r\n"), std::string("\x0c\x1b@B\r\n")}) {
        PrinterDevice device;
        ASSERT_EQ(openPrinter(device, place), 0);
        EXPECT_EQ(writePrinter(device, bytes), 0);
        EXPECT_EQ(closePrinter(device), 0);
        EXPECT_EQ(device.fd, -1);
        expected += bytes;
        EXPECT_EQ(readWholeFile(place.path), expected);
    }
}

TEST(PrinterDevice, FailuresComeBackAsErrno) {
    TempFolder folder;
    PrinterDevice device;
    EXPECT_NE(openPrinter(device, PrinterPlace{}), 0);
    EXPECT_EQ(openPrinter(device, {PrinterPlace::Kind::Device, folder.file("no/printer")}), ENOENT);
    EXPECT_NE(openPrinter(device, {PrinterPlace::Kind::Spooler, folder.file("lp")}), 0);
    EXPECT_EQ(device.fd, -1);
    EXPECT_EQ(device.spooler, -1);
}

TEST(PrinterDevice, AFullDeviceRefusesTheWriteWithNoSpace) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to refuse the write";
    PrinterDevice device;
    ASSERT_EQ(openPrinter(device, {PrinterPlace::Kind::Device, "/dev/full"}), 0);
    // The refusal belongs to the write itself; the close that follows has nothing left to report.
    EXPECT_EQ(writePrinter(device, "x"), ENOSPC);
    EXPECT_EQ(closePrinter(device), 0);
}

TEST(PrinterDevice, TheSpoolerGetsTheBytesAndItsExitStatusCounts) {
    ::signal(SIGPIPE, SIG_IGN);
    TempFolder folder;
    std::string spooled = folder.file("spooled");
    struct Case {
        std::string script;
        int closeResult;
    };
    // Both scripts read all their input, so the write succeeds either way. Only the exit status
    // differs, and it is known once closePrinter has seen the script end: 0 stays 0, 1 becomes
    // EPIPE.
    for (const Case& c :
         {Case{"cat > '" + spooled + "'", 0}, Case{"cat > '" + spooled + "'; exit 1", EPIPE}}) {
        SCOPED_TRACE(c.script);
        std::string lp = folder.file("lp");
        writeWholeFile(lp, "#!/bin/sh\n" + c.script + "\n");
        fs::permissions(lp, fs::perms::owner_all);
        PrinterDevice device;
        ASSERT_EQ(openPrinter(device, {PrinterPlace::Kind::Spooler, lp}), 0);
        EXPECT_GT(device.spooler, 0);
        // 100002 bytes are more than a Linux pipe holds by default (65536), so the write can
        // finish only while the script is reading.
        EXPECT_EQ(writePrinter(device, std::string(100000, 'p') + "\r\n"), 0);
        EXPECT_EQ(closePrinter(device), c.closeResult);
        EXPECT_EQ(device.spooler, -1);
        EXPECT_EQ(readWholeFile(spooled), std::string(100000, 'p') + "\r\n");
    }
}

}  // namespace
}  // namespace korvanth
