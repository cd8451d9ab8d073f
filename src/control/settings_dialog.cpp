#include "control/settings_dialog.h"

#include <string_view>

#include "control/console_prompt.h"
#include "output/console_print.h"

namespace korvanth {

namespace {

// The two groups ask the same numeric questions in other words and indents.
struct GroupTexts {
    std::string_view sectorPrompt;
    std::string_view lowestPrompt;
    std::string_view noteLine1;
    std::string_view noteLine2;
    std::string_view highestPrompt;
};

constexpr GroupTexts discGroup{
    "     How many Sectors  <9>  ",
    "     Lowest Planetary Value  <23>  ",
    "     Do not enter homeworld value as Highest Value if it is",
    "      greater than the highest STANDARD value.",
    "     Highest Planetary Value  <73>  ",
};

constexpr GroupTexts printerGroup{
    "   How many Sectors  <9>  ",
    "   Lowest Planetary Value   <23>  ",
    "   Do not enter homeworld value as Highest Value if it is",
    "    greater than the highest STANDARD value.",
    "   Highest Planetary Value  <73>  ",
};

constexpr std::string_view quadrantPrompt = "     Enter Quadrant Number <1>  ";
constexpr std::string_view destinationQuestion =
    "     Do you desire output to your Printer or to an ASCII Disc file?";
constexpr std::string_view destinationPrompt = "     (P)rinter - (D)isc File  ";
constexpr std::string_view fileNamePrompt = "     Save Filename <QUAD.DAT>  ";
constexpr std::string_view defaultFileName = "Quad.Dat";
constexpr std::string_view printStylePrompt =
    "     Print Style, Standard 55 lines (S) or Page Feeder 50 lines (P)  <S>  ";
constexpr std::string_view discStandbyLine = "               Standby, Generating and Saving Quadrant/Sector";

constexpr float standardPageLength = 55;
constexpr float pageFeederPageLength = 50;

void emptyLine(Console& console) { writeConsoleLine(console, ""); }

void askNumericGroup(Console& console, RunSettings& settings, const GroupTexts& texts) {
    settings.sectorCount = sectorCountOrDefault(askNumber(console, texts.sectorPrompt));
    emptyLine(console);
    settings.lowestValue = lowestValueOrDefault(askNumber(console, texts.lowestPrompt));
    emptyLine(console);
    writeConsoleLine(console, texts.noteLine1);
    writeConsoleLine(console, texts.noteLine2);
    emptyLine(console);
    settings.highestValue =
        highestValueOrDefault(askNumber(console, texts.highestPrompt), settings.lowestValue);
}

}  // namespace

float quadrantNumberOrDefault(float reply) { return reply == 0 ? 1 : reply; }

float sectorCountOrDefault(float reply) { return reply < 1 || reply > 9 ? 9 : reply; }

float lowestValueOrDefault(float reply) { return reply < 1 ? 23 : reply; }

float highestValueOrDefault(float reply, float lowestValue) {
    if (!(reply < 1)) return reply;
    float highest = 73;
    if (highest <= lowestValue) highest = lowestValue + 10;
    return highest;
}

float pageLengthForStyle(const std::string& reply) {
    if (reply == "P" || reply == "p") return pageFeederPageLength;
    // "S", "s", the empty reply, and any reply that names no style: the standard page.
    return standardPageLength;
}

void askSettings(Console& console, RunSettings& settings, OutputChannel& channel) {
    clearScreen(console);
    emptyLine(console);
    emptyLine(console);
    settings.quadrantNumber = quadrantNumberOrDefault(askNumber(console, quadrantPrompt));
    emptyLine(console);
    writeConsoleLine(console, destinationQuestion);
    std::string destination;
    do {
        emptyLine(console);
        destination = askText(console, destinationPrompt);
    } while (destination.empty());
    channel.destination = Destination::DiscFile;
    emptyLine(console);

    if (destination == "P" || destination == "p") {
        settings.destination = Destination::Printer;
        channel.destination = Destination::Printer;
        // The printer has no print style to ask; its pages are the standard ones.
        settings.pageLength = standardPageLength;
        askNumericGroup(console, settings, printerGroup);
        return;
    }

    settings.destination = Destination::DiscFile;
    std::string fileName = askText(console, fileNamePrompt);
    settings.fileName = fileName.empty() ? std::string(defaultFileName) : fileName;
    openChannel(channel, settings);
    emptyLine(console);
    askNumericGroup(console, settings, discGroup);
    emptyLine(console);
    std::string style = askText(console, printStylePrompt);
    emptyLine(console);
    emptyLine(console);
    writeConsoleLine(console, discStandbyLine);
    settings.pageLength = pageLengthForStyle(style);
}

}  // namespace korvanth
