// Texts the program shows that several tests expect, written out here once.
#pragma once

#include <array>
#include <string>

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

/// The report text of a failure, without the CR LF around it; its message is one of
/// the message table's, which the common tests check word for word.
inline std::string reportText(FatalError error, CodeLocation location) {
    return std::string(fatalErrorMessage(error)) + " in module VARLO    at address " +
           std::string(codeLocationText(location));
}

/// The report line as it is written: CR LF, the report text, CR LF.
inline std::string reportLine(FatalError error, CodeLocation location) {
    return "\r\n" + reportText(error, location) + "\r\n";
}

inline const std::string keyPrompt = "Hit any key to return to system";

}  // namespace korvanth::testing
