/*
 * Turns the two halves of a FatalFailure into the fixed texts of the report. Each lookup walks its
 * own constant table from the top and compares enumerators, so the rows need not follow the order
 * of the enum. The views returned point at string literals and stay valid for the whole run.
 */
#include "common/fatal_error.h"

#include <array>
#include <cstddef>

namespace korvanth {

namespace {

struct MessageRow {
    FatalError error;
    std::string_view text;
};

// The row count is written out, so a new enumerator needs both a row and a higher count. Too low a
// count does not compile; too high a one compiles and leaves empty rows at the end.
constexpr std::array<MessageRow, 16> messageTable{{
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
}};

struct LocationRow {
    CodeLocation location;
    std::string_view text;
};

// Segment and offset of each failing statement; fixed, so that a report reads the
// same in every run and two statements never share an address.
constexpr std::array<LocationRow, 14> locationTable{{
    {CodeLocation::DiscNameCheck, "1A2F:0114"},
    {CodeLocation::DiscOpen, "1A2F:0162"},
    {CodeLocation::DiscCreate, "1A2F:01A8"},
    {CodeLocation::DiscTruncate, "1A2F:0226"},
    {CodeLocation::DiscWrite, "1A2F:02B4"},
    {CodeLocation::DiscClose, "1A2F:0310"},
    {CodeLocation::PrinterOpen, "1B04:0032"},
    {CodeLocation::PrinterWrite, "1B04:00C6"},
    {CodeLocation::PrinterClose, "1B04:0140"},
    {CodeLocation::ConsoleRead, "1C77:0458"},
    {CodeLocation::ConsoleBreak, "1C77:04E2"},
    {CodeLocation::StartUpMemory, "0F00:0008"},
    {CodeLocation::DiscSeek, "1A2F:0290"},
    {CodeLocation::PrinterSpooler, "1B04:0188"},
}};

}  // namespace

std::string_view fatalErrorMessage(FatalError error) {
    for (const MessageRow& row : messageTable) {
        if (row.error == error) return row.text;
    }
    // Every enumerator has a row, so only a value outside the enum gets here; it reads like
    // DeviceIoError.
    return "Device I/O error";
}

std::string_view codeLocationText(CodeLocation location) {
    for (const LocationRow& row : locationTable) {
        if (row.location == location) return row.text;
    }
    // No row uses this address, so it marks a location that the table lacks.
    return "0000:0000";
}

}  // namespace korvanth
