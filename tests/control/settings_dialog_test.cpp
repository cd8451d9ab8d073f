/*
 * Checks how the replies to the dialog's questions turn into run settings and an open output
 * channel. The first tests call the rules for single answers directly; the later ones feed reply
 * lines to askSettings through a StreamConsole and look at the settings, the channel or the
 * written text. The replies have to come in the order of the questions: quadrant, destination,
 * file name for disc only, sectors, lowest value, highest value, and print style for disc only.
 */
#include "control/settings_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/golden_texts.h"
#include "support/stream_console.h"
#include "support/temp_folder.h"

namespace korvanth {
namespace {

using testing::StreamConsole;
using testing::TempFolder;

TEST(AnswerRules, OutOfRangeRepliesTakeTheDefault) {
    struct Case {
        float reply;
        float quadrant;
        float sectors;
        float lowest;
    };
    // One reply goes through three rules with different limits. Among these cases the quadrant
    // falls back to 1 only for 0, so -3 and 500 stand. Sectors fall back to 9 below 1 and above 9,
    // and the lowest value falls back to 23 below 1. The 9 for 9.5 sectors is the default and not
    // a rounding, since 2.5 stays 2.5.
    for (const Case& c : {Case{0, 1, 9, 23}, Case{-3, -3, 9, 23}, Case{0.5f, 0.5f, 9, 23}, Case{1, 1, 1, 1},
                          Case{2.5f, 2.5f, 2.5f, 2.5f}, Case{9, 9, 9, 9}, Case{9.5f, 9.5f, 9, 9.5f},
                          Case{10, 10, 9, 10}, Case{500, 500, 9, 500}}) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(quadrantNumberOrDefault(c.reply), c.quadrant);
        EXPECT_EQ(sectorCountOrDefault(c.reply), c.sectors);
        EXPECT_EQ(lowestValueOrDefault(c.reply), c.lowest);
    }
}

TEST(AnswerRules, HighestValueDefaultStaysAboveTheLowest) {
    struct Case {
        float reply;
        float lowest;
        float highest;
    };
    // A reply below 1 takes 73, or the lowest value plus 10 once that value is 73 or more: 72.5
    // still gives 73, but 73 gives 83. A reply of 1 or more is kept even under the lowest value,
    // as 50 is with 100.
    for (const Case& c : {Case{0, 23, 73}, Case{0.5f, 23, 73}, Case{-4, 72.5f, 73}, Case{0, 73, 83},
                          Case{0, 100, 110}, Case{50, 100, 50}, Case{1, 23, 1}}) {
        EXPECT_EQ(highestValueOrDefault(c.reply, c.lowest), c.highest) << c.reply << " above " << c.lowest;
    }
}

TEST(AnswerRules, OnlyTheOtherStyleLetterGivesTheShortPage) {
    for (const char* reply : {"P", "p"}) EXPECT_EQ(pageLengthForStyle(reply), 50) << reply;
    for (const char* reply : {"S", "s", "", "x", "PP", " P", "Page"})
        EXPECT_EQ(pageLengthForStyle(reply), 55) << reply;
    // Separates a recognised letter from a reply that merely ends up at 55 lines: S and x both
    // give 55, but only S names a style. A blank before the letter is not skipped.
    for (const char* reply : {"P", "p", "S", "s"}) EXPECT_TRUE(namesPrintStyle(reply)) << reply;
    for (const char* reply : {"", "x", "PP", " P", "Page"}) EXPECT_FALSE(namesPrintStyle(reply)) << reply;
}

// The answers the dialog leaves in the settings, each through its question's rule, and
// the channel it opens for the destination answered.
TEST(SettingsDialog, RepliesBecomeTheSettings) {
    struct Case {
        const char* name;
        std::vector<std::string> replies;  // "<file>" stands for a file in the test's folder
        Destination destination;
        RunSettings expected;
    };
    // In DiscHighestAboveTheLowest the lowest value is 80, so the empty reply for the highest
    // becomes 90. The destination reply x leads to the disc file. The printer cases have five
    // replies and keep 55 lines a page.
    const std::vector<Case> cases{
        {"DiscWithReplies",
         {"3", "D", "<file>", "4", "30", "20", "p"},
         Destination::DiscFile,
         {3, 4, 30, 20, 50}},
        {"DiscOutOfRange",
         {"0", "x", "<file>", "10", "0.5", "0", "s"},
         Destination::DiscFile,
         {1, 9, 23, 73, 55}},
        {"DiscHighestAboveTheLowest",
         {"-2", "d", "<file>", "0", "80", "", "q"},
         Destination::DiscFile,
         {-2, 9, 80, 90, 55}},
        {"Printer", {"7", "p", "2", "73", ""}, Destination::Printer, {7, 2, 73, 83, 55}},
        {"PrinterDefaults", {"", "P", "", "", ""}, Destination::Printer, {1, 9, 23, 73, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string file = folder.file("q.dat");
        std::string input;
        for (const std::string& reply : c.replies) input += (reply == "<file>" ? file : reply) + "\n";
        StreamConsole stream(input);
        RunSettings settings;
        OutputChannel channel{stream.devices};
        // The other destination, as a run before may have left it.
        channel.destination =
            c.destination == Destination::Printer ? Destination::DiscFile : Destination::Printer;
        askSettings(stream.console, settings, channel);
        EXPECT_EQ(channel.destination, c.destination);
        EXPECT_EQ(channel.disc.fd >= 0, c.destination == Destination::DiscFile) << "the disc file is open";
        // Closed while the folder that holds the file still exists, and before the next case
        // starts with a new one.
        closeChannel(channel);
        EXPECT_EQ(std::filesystem::exists(file), c.destination == Destination::DiscFile);
        EXPECT_EQ(settings.quadrantNumber, c.expected.quadrantNumber);
        EXPECT_EQ(settings.sectorCount, c.expected.sectorCount);
        EXPECT_EQ(settings.lowestValue, c.expected.lowestValue);
        EXPECT_EQ(settings.highestValue, c.expected.highestValue);
        EXPECT_EQ(settings.pageLength, c.expected.pageLength);
    }
}

// The printer group words its questions in its own indents; the disc group's words
// are checked in the whole program's transcript.
TEST(SettingsDialog, PrinterGroupTranscript) {
    // Five lines: p on the second chooses the printer, and the empty ones take the defaults.
    StreamConsole stream("\np\n\n\n\n");
    RunSettings settings;
    OutputChannel channel{stream.devices};
    askSettings(stream.console, settings, channel);
    EXPECT_EQ(stream.written(), "\r\n\r\n" + testing::quadrantPrompt + "\r\n\r\n" +
                                    testing::destinationQuestion + "\r\n\r\n" + testing::destinationPrompt +
                                    "p\r\n\r\n"
                                    "   How many Sectors  <9>  \r\n\r\n"
                                    "   Lowest Planetary Value   <23>  \r\n\r\n"
                                    "   Do not enter homeworld value as Highest Value if it is\r\n"
                                    "    greater than the highest STANDARD value.\r\n\r\n" +
                                    testing::printerHighestPrompt + "\r\n");
}

}  // namespace
}  // namespace korvanth
