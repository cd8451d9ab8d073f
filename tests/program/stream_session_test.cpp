// The built program on redirected streams: the dialog as a transcript, the listing it
// writes, and how it ends.
#include <gtest/gtest.h>

#include <string>

#include "support/golden_texts.h"
#include "support/listing_run.h"
#include "support/program_launch.h"

namespace korvanth {
namespace {

using testing::RunResult;
using testing::TempFolder;
using testing::titleTranscript;

const std::string crlf = "\r\n";

using testing::anotherRunPrompt;
using testing::destinationPrompt;
using testing::quadrantPrompt;

// The disc dialog as the screen shows it, with these replies echoed.
std::string discDialog(const std::string& quadrant, const std::string& file, const std::string& sectors,
                       const std::string& lowest, const std::string& highest, const std::string& style) {
    return "\r\n\r\n" + quadrantPrompt + quadrant + crlf + crlf + testing::destinationQuestion + crlf + crlf +
           destinationPrompt + "d" + crlf + crlf + testing::fileNamePrompt + file + crlf + crlf +
           testing::sectorsPrompt + sectors + crlf + crlf + testing::lowestPrompt + lowest + crlf + crlf +
           testing::highestNote + crlf + testing::highestPrompt + highest + crlf + crlf +
           testing::printStylePrompt + style + crlf + crlf + crlf + testing::discStandby + crlf;
}

std::string anotherQuestion(const std::string& reply) {
    return "\r\n\r\n\r\n" + anotherRunPrompt + reply + crlf;
}

// The listing the engine writes from the state that a noon seed gives.
std::string expectedListing(float sectorCount, std::uint32_t state = 0x58E500) {
    testing::ListingRun listing;
    return listing.produce(testing::discSettings(sectorCount), state);
}

RunResult run(const TempFolder& folder, const std::string& input) {
    return testing::run(testing::korvanthLaunch(folder, input));
}

TEST(StreamSession, DiscDialogWithDefaultsAndItsListing) {
    TempFolder folder;
    RunResult result = run(folder, "\nd\n\n1\n\n\n\nN\n");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, titleTranscript() + discDialog("", "", "1", "", "", "") + anotherQuestion("N"));
    EXPECT_EQ(testing::readWholeFile(folder.file("Quad.Dat")), expectedListing(1));
}

TEST(StreamSession, UnreadableNumbersAreAskedAgain) {
    TempFolder folder;
    RunResult result = run(folder, "abc\n1E40\n5,6\n\nd\nq.dat\n1\n\n\n\nn\n");
    EXPECT_EQ(result.exitStatus, 0);
    const std::string expected = "\r\n\r\n" + quadrantPrompt + "abc\r\n\r\nRedo from start\r\n" +
                                 quadrantPrompt + "1E40\r\n\r\nOverflow\r\nRedo from start\r\n" +
                                 quadrantPrompt + "5,6\r\n\r\nRedo from start\r\n" + quadrantPrompt +
                                 "\r\n\r\n";
    EXPECT_NE(result.output.find(titleTranscript() + expected), std::string::npos) << result.output;
}

TEST(StreamSession, EmptyDestinationIsAskedAgain) {
    TempFolder folder;
    RunResult result = run(folder, "\n\n\nd\n\n1\n\n\n\nN\n");
    EXPECT_EQ(result.exitStatus, 0);
    const std::string expected = "file?\r\n\r\n" + destinationPrompt + "\r\n\r\n" + destinationPrompt +
                                 "\r\n\r\n" + destinationPrompt + "d\r\n";
    EXPECT_NE(result.output.find(expected), std::string::npos) << result.output;
}

TEST(StreamSession, OnlySingleLettersAnswerTheLastQuestion) {
    TempFolder folder;
    RunResult result = run(folder, "\nd\n\n1\n\n\n\nyes\nYes\n\n  N  \n");
    EXPECT_EQ(result.exitStatus, 0);
    const std::string ending =
        anotherQuestion("yes") + anotherQuestion("Yes") + anotherQuestion("") + anotherQuestion("  N  ");
    ASSERT_GE(result.output.size(), ending.size());
    EXPECT_EQ(result.output.substr(result.output.size() - ending.size()), ending);
}

TEST(StreamSession, TwoRunsContinueTheRandomSequence) {
    TempFolder folder;
    RunResult result = run(folder, "\nd\na.dat\n1\n\n\n\ny\n\nd\nb.dat\n1\n\n\n\nn\n");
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
                          Case{"\nd\n\n1\n\n\n\n", anotherRunPrompt}}) {
        TempFolder folder;
        RunResult result = run(folder, c.input);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitStatus, 1);
        const std::string ending =
            c.lastPrompt + testing::reportLine(FatalError::InputPastEndOfFile, CodeLocation::ConsoleRead);
        ASSERT_GE(result.output.size(), ending.size());
        EXPECT_EQ(result.output.substr(result.output.size() - ending.size()), ending) << result.output;
    }
}

}  // namespace
}  // namespace korvanth
