// Texts the program shows that several tests expect, written out here once.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/fatal_error.h"

namespace korvanth::testing {

/// The title screen, row by row.
inline const std::array<std::string, 20> titleRows{
    "",
    "",
    "",
    "                  Korvanth Version 3.2",
    "",
    "",
    "                           Released August 10, 1993 CE",
    "",
    "",
    "     Originally created for use with Star Colonization/Conquest class games",
    "",
    "  There is a limit of nine (9) Sectors per Quadrant, be warned each",
    "  Sector requires twenty (20) pages to print.   Each Sector can have",
    "  planetary systems with one to three habital systems each, and is 1024 hexs",
    "  in size (based on a 32x32 Hex map.)",
    "",
    "  By connecting maps an unlimited sized universe can be created.  This TORMEX",
    "  program was written to assist the GM in creating their Universe, reducing",
    "  Die-Roles requirements.  Life-Forms, Artifacts, and other details are",
    "  still left up to the GM.",
};

/// The title as a stream shows it: every row ended by CR LF.
inline std::string titleTranscript() {
    std::string text;
    for (const std::string& row : titleRows) text += row + "\r\n";
    return text;
}

// The dialog on the disc path, each prompt with the blanks after it.
inline const std::string quadrantPrompt = "     Enter Quadrant Number <1>  ";
inline const std::string destinationQuestion =
    "     Do you desire output to your Printer or to an ASCII Disc file?";
inline const std::string destinationPrompt = "     (P)rinter - (D)isc File  ";
inline const std::string fileNamePrompt = "     Save Filename <QUAD.DAT>  ";
inline const std::string sectorsPrompt = "     How many Sectors  <9>  ";
inline const std::string lowestPrompt = "     Lowest Planetary Value  <23>  ";
inline const std::string highestNote =
    "     Do not enter homeworld value as Highest Value if it is\r\n"
    "      greater than the highest STANDARD value.\r\n";
inline const std::string highestPrompt = "     Highest Planetary Value  <73>  ";
// The printer path words its questions in its own indents; its last one:
inline const std::string printerHighestPrompt = "   Highest Planetary Value  <73>  ";
inline const std::string printStylePrompt =
    "     Print Style, Standard 55 lines (S) or Page Feeder 50 lines (P)  <S>  ";
inline const std::string discStandby = "               Standby, Generating and Saving Quadrant/Sector";
inline const std::string printerStandby = "               Standby, Generating and Printing Quadrant/Sector";
inline const std::string anotherRunPrompt = "       Do you want to create another Quadrent/Sector?   ";

/// A text as a captured pane row shows it: without its trailing blanks.
inline std::string shownRow(const std::string& text) {
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The fatal report's messages and code addresses, written out here once: every expected
// report line is made from these, never from the program's own tables, and the common
// tests hold the program's tables to them.
struct GoldenMessage {
    FatalError error;
    std::string_view text;
};
inline constexpr std::array<GoldenMessage, 16> goldenMessages{{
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

struct GoldenAddress {
    CodeLocation location;
    std::string_view text;
};
inline constexpr std::array<GoldenAddress, 14> goldenAddresses{{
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

/// The message written down for a failure; a kind missing from the table gives a text no
/// report shows, so that the comparison fails.
inline std::string_view goldenMessage(FatalError error) {
    for (const GoldenMessage& row : goldenMessages) {
        if (row.error == error) return row.text;
    }
    return "(no message written down)";
}

/// The address written down for a statement; one missing gives a text no report shows.
inline std::string_view goldenAddress(CodeLocation location) {
    for (const GoldenAddress& row : goldenAddresses) {
        if (row.location == location) return row.text;
    }
    return "(no address written down)";
}

/// The report text of a failure, without the CR LF around it.
inline std::string reportText(FatalError error, CodeLocation location) {
    return std::string(goldenMessage(error)) + " in module VARLO    at address " +
           std::string(goldenAddress(location));
}

/// The report line as it is written: CR LF, the report text, CR LF.
inline std::string reportLine(FatalError error, CodeLocation location) {
    return "\r\n" + reportText(error, location) + "\r\n";
}

inline const std::string keyPrompt = "Hit any key to return to system";

}  // namespace korvanth::testing
