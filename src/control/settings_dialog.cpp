#include "control/settings_dialog.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <string_view>

#include "common/digit_text.h"
#include "control/console_prompt.h"
#include "layout/listing_layout.h"
#include "output/console_print.h"

namespace korvanth {

namespace {

// A question with a number for its answer. Its prompt is its words, the default in
// angle brackets and two blanks; the rule replaces an out-of-range reply, given the
// answers asked before it.
struct NumberQuestion {
    std::string_view words;
    std::string_view printerWords;  // the same in the printer group, which indents less
    float defaultValue;
    bool afterNote;  // the group's note about the highest value stands above it
    float RunSettings::*answer;
    float (*rule)(float reply, const RunSettings& earlier);
};

// Asked before either group, so in one wording only.
constexpr NumberQuestion quadrantQuestion{
    "     Enter Quadrant Number ",
    "",
    1,
    false,
    &RunSettings::quadrantNumber,
    [](float reply, const RunSettings&) { return quadrantNumberOrDefault(reply); },
};

// The questions of both destination groups, in the order they are asked.
constexpr std::array<NumberQuestion, 3> groupQuestions{{
    {"     How many Sectors  ", "   How many Sectors  ", 9, false, &RunSettings::sectorCount,
     [](float reply, const RunSettings&) { return sectorCountOrDefault(reply); }},
    {"     Lowest Planetary Value  ", "   Lowest Planetary Value   ", 23, false, &RunSettings::lowestValue,
     [](float reply, const RunSettings&) { return lowestValueOrDefault(reply); }},
    {"     Highest Planetary Value  ", "   Highest Planetary Value  ", 73, true, &RunSettings::highestValue,
     [](float reply, const RunSettings& earlier) {
         return highestValueOrDefault(reply, earlier.lowestValue);
     }},
}};
constexpr const NumberQuestion& sectorQuestion = groupQuestions[0];
constexpr const NumberQuestion& lowestQuestion = groupQuestions[1];
constexpr const NumberQuestion& highestQuestion = groupQuestions[2];

// The words of one destination group: which wording of the questions, and its note.
struct QuestionGroup {
    std::string_view NumberQuestion::*words;
    std::array<std::string_view, 2> note;
};

constexpr QuestionGroup discGroup{
    &NumberQuestion::words,
    {"     Do not enter homeworld value as Highest Value if it is",
     "      greater than the highest STANDARD value."},
};

constexpr QuestionGroup printerGroup{
    &NumberQuestion::printerWords,
    {"   Do not enter homeworld value as Highest Value if it is",
     "    greater than the highest STANDARD value."},
};

// The print styles of the disc file; the first is the default.
struct PrintStyle {
    char letter;
    std::string_view name;
    float pageLength;
};

constexpr std::array<PrintStyle, 2> printStyles{{
    {'S', "Standard", standardPageLines},
    {'P', "Page Feeder", pageFeederPageLines},
}};

constexpr std::string_view destinationQuestion =
    "     Do you desire output to your Printer or to an ASCII Disc file?";
constexpr std::string_view destinationPrompt = "     (P)rinter - (D)isc File  ";
constexpr std::string_view fileNameWords = "     Save Filename ";
constexpr std::string_view defaultFileName = "Quad.Dat";
constexpr std::string_view discStandbyLine = "               Standby, Generating and Saving Quadrant/Sector";

// Every default is a whole number.
std::string defaultText(float value) { return wholeNumberText(static_cast<std::int64_t>(value)); }

std::string prompt(std::string_view words, std::string_view shownDefault) {
    return std::string(words) + "<" + std::string(shownDefault) + ">  ";
}

std::string printStylePrompt() {
    std::string words = "     Print Style, ";
    for (const PrintStyle& style : printStyles) {
        if (&style != &printStyles.front()) words += " or ";
        words +=
            std::string(style.name) + " " + defaultText(style.pageLength) + " lines (" + style.letter + ")";
    }
    return prompt(words + "  ", std::string_view(&printStyles.front().letter, 1));
}

// The prompt shows the default name in capitals, as the file systems of its day did;
// the file made is named in mixed case.
std::string fileNamePrompt() {
    std::string shown(defaultFileName);
    for (char& character : shown)
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    return prompt(fileNameWords, shown);
}

// A reply of that one letter, in either case.
bool isLetter(const std::string& reply, char upperCase) {
    return reply.size() == 1 && std::toupper(static_cast<unsigned char>(reply[0])) == upperCase;
}

void emptyLine(Console& console) { writeConsoleLine(console, ""); }

void ask(Console& console, RunSettings& settings, const NumberQuestion& question, std::string_view words) {
    const float reply = askNumber(console, prompt(words, defaultText(question.defaultValue)));
    settings.*question.answer = question.rule(reply, settings);
}

void askGroup(Console& console, RunSettings& settings, const QuestionGroup& group) {
    for (const NumberQuestion& question : groupQuestions) {
        if (&question != &groupQuestions.front()) emptyLine(console);
        if (question.afterNote) {
            for (std::string_view line : group.note) writeConsoleLine(console, line);
            emptyLine(console);
        }
        ask(console, settings, question, question.*group.words);
    }
}

}  // namespace

float quadrantNumberOrDefault(float reply) { return reply == 0 ? quadrantQuestion.defaultValue : reply; }

float sectorCountOrDefault(float reply) {
    return reply < 1 || reply > maxSectors ? sectorQuestion.defaultValue : reply;
}

float lowestValueOrDefault(float reply) { return reply < 1 ? lowestQuestion.defaultValue : reply; }

float highestValueOrDefault(float reply, float lowestValue) {
    if (!(reply < 1)) return reply;
    float highest = highestQuestion.defaultValue;
    if (highest <= lowestValue) highest = lowestValue + 10;
    return highest;
}

std::string fileNameOrDefault(const std::string& reply) {
    return reply.empty() ? std::string(defaultFileName) : reply;
}

float pageLengthForStyle(const std::string& reply) {
    for (const PrintStyle& style : printStyles) {
        if (isLetter(reply, style.letter)) return style.pageLength;
    }
    return printStyles.front().pageLength;
}

bool namesPrintStyle(const std::string& reply) {
    for (const PrintStyle& style : printStyles) {
        if (isLetter(reply, style.letter)) return true;
    }
    return false;
}

DialogText dialogText() {
    const auto asked = [](const NumberQuestion& question) {
        const std::string shown = defaultText(question.defaultValue);
        return AskedQuestion{prompt(question.words, shown), shown};
    };
    return {asked(quadrantQuestion),
            asked(sectorQuestion),
            asked(lowestQuestion),
            asked(highestQuestion),
            {printStylePrompt(), std::string(1, printStyles.front().letter)},
            destinationQuestion,
            destinationPrompt,
            discGroup.note};
}

void askSettings(Console& console, RunSettings& settings, OutputChannel& channel) {
    clearScreen(console);
    emptyLine(console);
    emptyLine(console);
    ask(console, settings, quadrantQuestion, quadrantQuestion.words);
    emptyLine(console);
    writeConsoleLine(console, destinationQuestion);
    std::string destination;
    do {
        emptyLine(console);
        destination = askText(console, destinationPrompt);
    } while (destination.empty());
    emptyLine(console);

    if (isLetter(destination, 'P')) {
        openChannel(channel, Destination::Printer);
        // The printer has no print style to ask; its pages are the standard ones.
        settings.pageLength = printStyles.front().pageLength;
        askGroup(console, settings, printerGroup);
        return;
    }

    const std::string fileName = askText(console, fileNamePrompt());
    openChannel(channel, Destination::DiscFile, fileNameOrDefault(fileName));
    emptyLine(console);
    askGroup(console, settings, discGroup);
    emptyLine(console);
    std::string style = askText(console, printStylePrompt());
    emptyLine(console);
    emptyLine(console);
    writeConsoleLine(console, discStandbyLine);
    settings.pageLength = pageLengthForStyle(style);
}

}  // namespace korvanth
