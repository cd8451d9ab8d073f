#include "common/fatal_error.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace korvanth {
namespace {

// The message table word for word; every other test builds its expected reports on it.
TEST(FatalError, EveryKindHasItsMessage) {
    const std::vector<std::pair<FatalError, std::string>> table{
        {FatalError::BadFileName, "Bad file name"},
        {FatalError::PathNotFound, "Path not found"},
        {FatalError::PathFileAccessError, "Path/File access error"},
        {FatalError::PermissionDenied, "Permission denied"},
        {FatalError::TooManyFiles, "Too many files"},
        {FatalError::DiskFull, "Disk full"},
        {FatalError::DiskNotReady, "Disk not ready"},
        {FatalError::DiskMediaError, "Disk-media error"},
        {FatalError::DeviceUnavailable, "Device unavailable"},
        {FatalError::DeviceTimeout, "Device timeout"},
        {FatalError::OutOfPaper, "Out of paper"},
        {FatalError::DeviceFault, "Device fault"},
        {FatalError::DeviceIoError, "Device I/O error"},
        {FatalError::OutOfMemory, "Out of memory"},
        {FatalError::Break, "*Break*"},
        {FatalError::InputPastEndOfFile, "Input past end of file"},
    };
    for (const auto& [error, message] : table) EXPECT_EQ(fatalErrorMessage(error), message);
}

TEST(FatalError, EveryStatementHasItsOwnAddress) {
    std::set<std::string> seen;
    for (int location = 0; location <= static_cast<int>(CodeLocation::PrinterSpooler); ++location) {
        std::string text{codeLocationText(static_cast<CodeLocation>(location))};
        ASSERT_EQ(text.size(), 9u) << location;
        EXPECT_EQ(text[4], ':');
        for (std::size_t at : {0, 1, 2, 3, 5, 6, 7, 8}) {
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(text[at])) &&
                        !std::islower(static_cast<unsigned char>(text[at])))
                << text;
        }
        EXPECT_NE(text, "0000:0000") << "statement " << location << " has no address";
        EXPECT_TRUE(seen.insert(text).second) << text << " is used twice";
    }
}

}  // namespace
}  // namespace korvanth
