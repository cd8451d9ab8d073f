#include "control/command_line.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

#include "common/option_table.h"
#include "control/reply_rules.h"

namespace korvanth {

namespace {

// Where an option stands in the usage line and what giving it means.
enum OptionGroup : unsigned char {
    Setting,  // changes how the program runs, with the dialog or without
    Answer,   // an answer of the dialog: giving it selects a scripted run
    Alone     // used on its own: shown apart in the usage
};

bool readNumber(std::string_view typed, std::optional<NumberOption>& into, std::string& fault) {
    const NumberReply reply = parseNumberReply(typed);
    if (reply.outcome == NumberReply::Outcome::Refused) {
        fault = refusedValue("a number", typed);
        return false;
    }
    if (reply.outcome == NumberReply::Outcome::Overflow) {
        fault = std::string(typed) + " is too large for a number (Overflow)";
        return false;
    }
    into = NumberOption{std::string(typed), reply.value};
    return true;
}

template <std::optional<NumberOption> CommandLine::*answer>
bool takeNumber(CommandLine& line, std::string_view typed, std::string& fault) {
    return readNumber(typed, line.*answer, fault);
}

template <std::optional<std::string> CommandLine::*answer>
bool takeText(CommandLine& line, std::string_view typed, std::string& fault) {
    TextReply reply = readTextReply(typed);
    if (reply.outcome == TextReply::Outcome::Text) {
        line.*answer = std::move(reply.text);
        return true;
    }
    fault = "\"" + std::string(typed) + "\": " +
            (reply.outcome == TextReply::Outcome::CommaOutsideQuotes
                 ? "a comma is read only within double quotes"
                 : "only blanks may follow the closing double quote");
    return false;
}

// An empty value on a command line is a slip, not the dialog's empty reply that takes
// Quad.Dat: the file is named, or --output is left out.
bool takeOutput(CommandLine& line, std::string_view typed, std::string& fault) {
    if (!takeText<&CommandLine::output>(line, typed, fault)) return false;
    if (!line.output->empty()) return true;
    fault = refusedValue("a file name", typed);
    return false;
}

bool takeSeed(CommandLine& line, std::string_view typed, std::string& fault) {
    line.seed = parseTimeOfDay(typed);
    if (!line.seed) {
        fault = refusedValue(
            "a time of day HH:MM:SS or HH:MM:SS.hh (hours 0-23, minutes and seconds 0-59, hundredths 0-99)",
            typed);
    }
    return line.seed.has_value();
}

// In the order of the usage line and the help.
constexpr std::array<OptionRow<CommandLine>, 11> optionRows{{
    {"seed", 0, "TIME",
     "seed the random source from this time of day, HH:MM:SS or\n"
     "HH:MM:SS.hh, instead of the clock",
     takeSeed, Setting},
    {"quadrant", 0, "N", "the quadrant's number", takeNumber<&CommandLine::quadrant>, Answer},
    {"output", 'o', "FILE", "write the listing to FILE; - is standard output", takeOutput, Answer},
    {"printer", 0, "", "send the listing to the printer, as the dialog's P does",
     setFlag<&CommandLine::printer>, Answer},
    {"sectors", 0, "N", "how many sectors, 1 to 9", takeNumber<&CommandLine::sectors>, Answer},
    {"lowest", 0, "N", "the lowest planetary value", takeNumber<&CommandLine::lowest>, Answer},
    {"highest", 0, "N", "the highest planetary value", takeNumber<&CommandLine::highest>, Answer},
    {"style", 0, "S|P", "the print style: S standard (55 lines), P page feeder (50)",
     takeText<&CommandLine::style>, Answer},
    {"quiet", 'q', "", "print nothing on standard error unless something fails", setFlag<&CommandLine::quiet>,
     Setting},
    {"help", 'h', "", "show this help and exit", setFlag<&CommandLine::help>, Alone},
    {"version", 'V', "", "show the version and exit", setFlag<&CommandLine::version>, Alone},
}};

// The row of the option of this name; a name of no row does not compile.
consteval std::size_t rowNamed(std::string_view name) {
    for (std::size_t index = 0; index < optionRows.size(); ++index) {
        if (optionRows[index].name == name) return index;
    }
    throw "no option of this name";
}

// Options that name the same thing in two ways: at most one of each pair is given.
struct ExclusivePair {
    std::size_t first;
    std::size_t second;
};
constexpr std::array<ExclusivePair, 1> exclusivePairs{{{rowNamed("output"), rowNamed("printer")}}};

constexpr std::size_t helpColumn = 22;
constexpr std::size_t lineWidth = 80;

const ExclusivePair* pairStartingAt(std::size_t row) {
    for (const ExclusivePair& pair : exclusivePairs) {
        if (pair.first == row) return &pair;
    }
    return nullptr;
}

bool isSecondOfPair(std::size_t row) {
    for (const ExclusivePair& pair : exclusivePairs) {
        if (pair.second == row) return true;
    }
    return false;
}

// The bracketed items of the usage line, in table order, an exclusive pair as one.
std::vector<std::string> usageItems(const std::vector<OptionText>& options) {
    std::vector<std::string> items;
    for (std::size_t row = 0; row < options.size(); ++row) {
        if (options[row].group == Alone || isSecondOfPair(row)) continue;
        std::string item = "[" + optionWithValue(options[row]);
        if (const ExclusivePair* pair = pairStartingAt(row))
            item += " | " + optionWithValue(options[pair->second]);
        items.push_back(item + "]");
    }
    return items;
}

std::string usageLines(const std::vector<OptionText>& options) {
    const std::string first = "Usage: korvanth ";
    std::string text = first;
    std::size_t lineLength = first.size();
    bool lineEmpty = true;
    for (const std::string& item : usageItems(options)) {
        if (!lineEmpty && lineLength + 1 + item.size() > lineWidth) {
            text += "\n" + std::string(first.size(), ' ');
            lineLength = first.size();
            lineEmpty = true;
        }
        if (!lineEmpty) {
            text += " ";
            ++lineLength;
        }
        text += item;
        lineLength += item.size();
        lineEmpty = false;
    }
    text += "\n       korvanth";
    bool firstAlone = true;
    for (const OptionText& option : options) {
        if (option.group != Alone) continue;
        text += firstAlone ? " " : " | ";
        text += optionName(option);
        firstAlone = false;
    }
    return text + "\n";
}

std::string answerOptionList(const std::vector<OptionText>& options) {
    std::vector<std::string> names;
    for (const OptionText& option : options) {
        if (option.group == Answer) names.push_back(optionName(option));
    }
    std::string text;
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (index > 0) text += index + 1 == names.size() ? " or " : ", ";
        text += names[index];
    }
    return text;
}

// Words of one paragraph, broken into lines that fit the width.
std::string wrapped(std::string_view paragraph) {
    std::string text;
    std::size_t lineLength = 0;
    while (!paragraph.empty()) {
        const std::size_t end = paragraph.find(' ');
        const std::string_view word = paragraph.substr(0, end);
        paragraph.remove_prefix(end == std::string_view::npos ? paragraph.size() : end + 1);
        if (lineLength > 0 && lineLength + 1 + word.size() > lineWidth) {
            text += "\n";
            lineLength = 0;
        } else if (lineLength > 0) {
            text += " ";
            ++lineLength;
        }
        text += word;
        lineLength += word.size();
    }
    return text + "\n";
}

}  // namespace

std::optional<TimeOfDay> parseTimeOfDay(std::string_view text) {
    // The hour may have one digit, as clocks write it; every other field exactly two:
    // "12:00:00.5" could mean 5 or 50 hundredths.
    std::string withTwoDigitHour;
    if (!text.empty() && text.size() != 8 && text.size() != 11) {
        withTwoDigitHour = "0" + std::string(text);
        text = withTwoDigitHour;
    }
    if (text.size() != 8 && text.size() != 11) return std::nullopt;
    const std::string_view shape = text.size() == 8 ? "00:00:00" : "00:00:00.00";
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool digitWanted = shape[at] == '0';
        const bool digit = text[at] >= '0' && text[at] <= '9';
        if (digitWanted ? !digit : text[at] != shape[at]) return std::nullopt;
    }
    auto field = [&](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    TimeOfDay time;
    time.hours = field(0);
    time.minutes = field(3);
    time.seconds = field(6);
    time.hundredths = text.size() == 11 ? field(9) : 0;
    if (time.hours > 23 || time.minutes > 59 || time.seconds > 59) return std::nullopt;
    return time;
}

std::string timeOfDayText(TimeOfDay time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", time.hours, time.minutes, time.seconds,
                  time.hundredths);
    return text;
}

std::string usageText() {
    const std::vector<OptionText> options = optionTexts(optionRows);
    std::string text = usageLines(options);
    text += "\n";
    text += wrapped(
        "Generates a quadrant of up to nine sectors of star maps. With no option, or --seed alone, it "
        "shows its title and asks its questions. Any of " +
        answerOptionList(options) +
        " writes one quadrant without the dialog: an answer not given takes the dialog's default, and "
        "every answer is read by the dialog's rules.");
    text += "\n";
    text += optionHelpLines(options, helpColumn);
    text += "\n";
    text += wrapped(
        "Exit status: 0 done, 1 a failure (its message on standard error in a scripted run), 2 a wrong "
        "command line, 128+n after signal n.");
    return text;
}

CommandLineParse parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineParse result;
    const OptionsRead read = readOptions(optionRows, arguments, result.line);
    if (!read.error.empty()) {
        result.error = read.error;
        return result;
    }
    for (const ExclusivePair& pair : exclusivePairs) {
        if (read.given[pair.first] && read.given[pair.second]) {
            const std::vector<OptionText> options = optionTexts(optionRows);
            result.error = optionName(options[pair.first]) + " and " + optionName(options[pair.second]) +
                           " cannot be given together";
            return result;
        }
    }
    for (std::size_t row = 0; row < optionRows.size(); ++row)
        result.line.scripted = result.line.scripted || (read.given[row] && optionRows[row].group == Answer);
    result.ok = true;
    return result;
}

}  // namespace korvanth
