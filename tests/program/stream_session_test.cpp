// The built program on redirected streams: the dialog as a transcript, the listing it
// writes, and how it ends.
#include <gtest/gtest.h>

#include <string>

#include "support/listing_run.h"
#include "support/program_run.h"

namespace korvanth {
namespace {

using testing::ProgramResult;
using testing::ProgramRun;
using testing::TempFolder;

const std::string crlf = "\r\n";

std::string titleTranscript() {
    return "\r\n\r\n\r\n"
           "                  Korvanth Version 3.2\r\n"
           "\r\n\r\n"
           "                           Released August 10, 1993 CE\r\n"
           "\r\n\r\n"
           "     Originally created for use with Star Colonization/Conquest class games\r\n"
           "\r\n"
           "  There is a limit of nine (9) Sectors per Quadrant, be warned each\r\n"
           "  Sector requires twenty (20) pages to print.   Each Sector can have\r\n"
           "  planetary systems with one to three habital systems each, and is 1024 hexs\r\n"
           "  in size (based on a 32x32 Hex map.)\r\n"
           "\r\n"
           "  By connecting maps an unlimited sized universe can be created.  This TORMEX\r\n"
           "  program was written to assist the GM in creating their Universe, reducing\r\n"
           "  Die-Roles requirements.  Life-Forms, Artifacts, and other details are\r\n"
           "  still left up to the GM.\r\n";
}

const std::string quadrantPrompt = "     Enter Quadrant Number <1>  ";
const std::string destinationPrompt = "     (P)rinter - (D)isc File  ";
const std::string anotherPrompt = "       Do you want to create another Quadrent/Sector?   ";

// The disc dialog as the screen shows it, with these replies echoed.
std::string discDialog(const std::string& quadrant, const std::string& file, const std::string& sectors,
                       const std::string& lowest, const std::string& highest, const std::string& style) {
    return "\r\n\r\n" + quadrantPrompt + quadrant + crlf + crlf +
           "     Do you desire output to your Printer or to an ASCII Disc file?\r\n" + crlf +
           destinationPrompt + "d" + crlf + crlf + "     Save Filename <QUAD.DAT>  " + file + crlf + crlf +
           "     How many Sectors  <9>  " + sectors + crlf + crlf + "     Lowest Planetary Value  <23>  " +
           lowest + crlf + crlf +
           "     Do not enter homeworld value as Highest Value if it is\r\n"
           "      greater than the highest STANDARD value.\r\n" +
           crlf + "     Highest Planetary Value  <73>  " + highest + crlf + crlf +
           "     Print Style, Standard 55 lines (S) or Page Feeder 50 lines (P)  <S>  " + style + crlf +
           crlf + crlf + "               Standby, Generating and Saving Quadrant/Sector\r\n";
}

std::string anotherQuestion(const std::string& reply) {
    return "\r\n\r\n\r\n" + anotherPrompt + reply + crlf;
}

// The listing the engine writes from the state that a noon seed gives.
std::string expectedListing(float sectorCount, std::uint32_t state = 0x58E500) {
    testing::ListingRun listing;
    return listing.produce(testing::discSettings(sectorCount), state);
}

ProgramResult run(const TempFolder& folder, const std::string& input) {
    ProgramRun options;
    options.input = input;
    return testing::runProgram(KORVANTH_BINARY, folder, options);
}

TEST(StreamSession, DiscDialogWithDefaultsAndItsListing) {
    TempFolder folder;
    ProgramResult result = run(folder, "\nd\n\n1\n\n\n\nN\n");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, titleTranscript() + discDialog("", "", "1", "", "", "") + anotherQuestion("N"));
    EXPECT_EQ(testing::readWholeFile(folder.file("Quad.Dat")), expectedListing(1));
}

TEST(StreamSession, UnreadableNumbersAreAskedAgain) {
    TempFolder folder;
    ProgramResult result = run(folder, "abc\n1E40\n5,6\n\nd\nq.dat\n1\n\n\n\nn\n");
    EXPECT_EQ(result.exitStatus, 0);
    const std::string expected = "\r\n\r\n" + quadrantPrompt + "abc\r\n\r\nRedo from start\r\n" +
                                 quadrantPrompt + "1E40\r\n\r\nOverflow\r\nRedo from start\r\n" +
                                 quadrantPrompt + "5,6\r\n\r\nRedo from start\r\n" + quadrantPrompt +
                                 "\r\n\r\n";
    EXPECT_NE(result.output.find(titleTranscript() + expected), std::string::npos) << result.output;
}

TEST(StreamSession, EmptyDestinationIsAskedAgain) {
    TempFolder folder;
    ProgramResult result = run(folder, "\n\n\nd\n\n1\n\n\n\nN\n");
    EXPECT_EQ(result.exitStatus, 0);
    const std::string expected = "file?\r\n\r\n" + destinationPrompt + "\r\n\r\n" + destinationPrompt +
                                 "\r\n\r\n" + destinationPrompt + "d\r\n";
    EXPECT_NE(result.output.find(expected), std::string::npos) << result.output;
}

TEST(StreamSession, OnlySingleLettersAnswerTheLastQuestion) {
    TempFolder folder;
    ProgramResult result = run(folder, "\nd\n\n1\n\n\n\nyes\nYes\n\n  N  \n");
    EXPECT_EQ(result.exitStatus, 0);
    const std::string ending =
        anotherQuestion("yes") + anotherQuestion("Yes") + anotherQuestion("") + anotherQuestion("  N  ");
    ASSERT_GE(result.output.size(), ending.size());
    EXPECT_EQ(result.output.substr(result.output.size() - ending.size()), ending);
}

TEST(StreamSession, TwoRunsContinueTheRandomSequence) {
    TempFolder folder;
    ProgramResult result = run(folder, "\nd\na.dat\n1\n\n\n\ny\n\nd\nb.dat\n1\n\n\n\nn\n");
    EXPECT_EQ(result.exitStatus, 0);
    const std::string first = testing::readWholeFile(folder.file("a.dat"));
    const std::string second = testing::readWholeFile(folder.file("b.dat"));
    EXPECT_EQ(first, expectedListing(1));
    EXPECT_NE(first, second);
    // The second run starts where the first one's draws ended, not from a new seed.
    testing::ListingRun engine;
    engine.produce(testing::discSettings(1), 0x58E500);
    EXPECT_EQ(second, engine.produce(testing::discSettings(1), engine.random.generatorState));
    EXPECT_EQ(result.output.find("Korvanth Version"), result.output.rfind("Korvanth Version"))
        << "the title is shown once";
}

TEST(StreamSession, EndOfInputEndsTheProgramInsteadOfAskingAgain) {
    struct Case {
        std::string input;
        std::string lastPrompt;
    };
    for (const Case& c : {Case{"", quadrantPrompt}, Case{"7\n\n", destinationPrompt},
                          Case{"\nd\n\n1\n\n\n\n", anotherPrompt}}) {
        TempFolder folder;
        ProgramResult result = run(folder, c.input);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitStatus, 1);
        const std::string report = c.lastPrompt + "\r\nInput past end of file in module VARLO    at address ";
        std::size_t at = result.output.rfind(report);
        ASSERT_NE(at, std::string::npos) << result.output;
        EXPECT_EQ(result.output.size(), at + report.size() + 9 + 2) << result.output.substr(at);
    }
}

}  // namespace
}  // namespace korvanth
