#include "control/command_line.h"

#include <getopt.h>

#include <array>
#include <cstdio>
#include <string_view>

#include "control/reply_rules.h"

namespace korvanth {

namespace {

enum class OptionKey {
    Seed,
    Quadrant,
    Output,
    Printer,
    Sectors,
    Lowest,
    Highest,
    Style,
    Quiet,
    Help,
    Version
};

struct OptionRow {
    OptionKey key;
    const char* name;
    char letter;                 // the short form, or 0
    std::string_view valueName;  // empty: the option takes no value
    std::string_view help;       // a line break continues it under the first line
    bool scripted;               // an answer of the dialog: giving it selects a scripted run
    bool alone;                  // used on its own: shown apart in the usage
};

// In the order of the usage line and the help.
constexpr std::array<OptionRow, 11> optionRows{{
    {OptionKey::Seed, "seed", 0, "TIME",
     "seed the random source from this time of day, HH:MM:SS or\n"
     "HH:MM:SS.hh, instead of the clock",
     false, false},
    {OptionKey::Quadrant, "quadrant", 0, "N", "the quadrant's number", true, false},
    {OptionKey::Output, "output", 0, "FILE", "write the listing to FILE; - is standard output", true, false},
    {OptionKey::Printer, "printer", 0, "", "send the listing to the printer, as the dialog's P does", true,
     false},
    {OptionKey::Sectors, "sectors", 0, "N", "how many sectors, 1 to 9", true, false},
    {OptionKey::Lowest, "lowest", 0, "N", "the lowest planetary value", true, false},
    {OptionKey::Highest, "highest", 0, "N", "the highest planetary value", true, false},
    {OptionKey::Style, "style", 0, "S|P", "the print style: S standard (55 lines), P page feeder (50)", true,
     false},
    {OptionKey::Quiet, "quiet", 0, "", "print nothing on standard error unless something fails", false,
     false},
    {OptionKey::Help, "help", 'h', "", "show this help and exit", false, true},
    {OptionKey::Version, "version", 'V', "", "show the version and exit", false, true},
}};

// Options that name the same thing in two ways: at most one of each pair is given.
struct ExclusivePair {
    OptionKey first;
    OptionKey second;
};
constexpr std::array<ExclusivePair, 1> exclusivePairs{{{OptionKey::Output, OptionKey::Printer}}};

// getopt_long hands back this code plus the row's index for an option without a letter.
constexpr int firstRowCode = 256;

constexpr std::size_t helpColumn = 22;
constexpr std::size_t lineWidth = 80;

std::size_t indexOf(OptionKey key) {
    for (std::size_t index = 0; index < optionRows.size(); ++index) {
        if (optionRows[index].key == key) return index;
    }
    return 0;
}

const OptionRow& rowOf(OptionKey key) { return optionRows[indexOf(key)]; }

const OptionRow* rowOfCode(int code) {
    for (std::size_t index = 0; index < optionRows.size(); ++index) {
        const OptionRow& row = optionRows[index];
        if (code == (row.letter != 0 ? row.letter : firstRowCode + static_cast<int>(index))) return &row;
    }
    return nullptr;
}

std::string optionName(const OptionRow& row) { return std::string("--") + row.name; }

std::string withValue(const OptionRow& row) {
    std::string text = optionName(row);
    if (!row.valueName.empty()) text += " " + std::string(row.valueName);
    return text;
}

const ExclusivePair* pairStartingAt(OptionKey key) {
    for (const ExclusivePair& pair : exclusivePairs) {
        if (pair.first == key) return &pair;
    }
    return nullptr;
}

bool isSecondOfPair(OptionKey key) {
    for (const ExclusivePair& pair : exclusivePairs) {
        if (pair.second == key) return true;
    }
    return false;
}

// The bracketed items of the usage line, in table order, an exclusive pair as one.
std::vector<std::string> usageItems() {
    std::vector<std::string> items;
    for (const OptionRow& row : optionRows) {
        if (row.alone || isSecondOfPair(row.key)) continue;
        std::string item = "[" + withValue(row);
        if (const ExclusivePair* pair = pairStartingAt(row.key))
            item += " | " + withValue(rowOf(pair->second));
        items.push_back(item + "]");
    }
    return items;
}

std::string usageLines() {
    const std::string first = "Usage: korvanth ";
    std::string text = first;
    std::size_t lineLength = first.size();
    bool lineEmpty = true;
    for (const std::string& item : usageItems()) {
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
    for (const OptionRow& row : optionRows) {
        if (!row.alone) continue;
        text += firstAlone ? " " : " | ";
        text += optionName(row);
        firstAlone = false;
    }
    return text + "\n";
}

std::string scriptedOptionList() {
    std::vector<std::string> names;
    for (const OptionRow& row : optionRows) {
        if (row.scripted) names.push_back(optionName(row));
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

std::string optionLines(const OptionRow& row) {
    std::string head = "  ";
    head += row.letter != 0 ? std::string("-") + row.letter + ", " : "    ";
    head += withValue(row);
    std::string text = head;
    if (head.size() + 2 > helpColumn) {
        text += "\n";
        text += std::string(helpColumn, ' ');
    } else {
        text += std::string(helpColumn - head.size(), ' ');
    }
    for (char c : row.help) {
        text += c;
        if (c == '\n') text += std::string(helpColumn, ' ');
    }
    return text + "\n";
}

struct ValueCheck {
    bool ok = false;
    std::string error;
};

ValueCheck readNumber(const OptionRow& row, const std::string& typed, std::optional<NumberOption>& into) {
    const NumberReply reply = parseNumberReply(typed);
    if (reply.outcome == NumberReply::Outcome::Refused) {
        return {false, optionName(row) + " takes a number, not \"" + typed + "\""};
    }
    if (reply.outcome == NumberReply::Outcome::Overflow) {
        return {false, optionName(row) + " " + typed + " is too large for a number (Overflow)"};
    }
    into = NumberOption{typed, reply.value};
    return {true, {}};
}

ValueCheck readText(const OptionRow& row, const std::string& typed, std::optional<std::string>& into) {
    std::optional<std::string> reply = parseTextReply(typed);
    if (!reply) {
        return {false, optionName(row) + " \"" + typed + "\": a comma is read only within double quotes"};
    }
    into = *reply;
    return {true, {}};
}

ValueCheck readSeed(const OptionRow& row, const std::string& typed, std::optional<TimeOfDay>& into) {
    into = parseTimeOfDay(typed);
    if (!into) {
        return {false, optionName(row) + " takes a time of day HH:MM:SS or HH:MM:SS.hh (hours 0-23, " +
                           "minutes and seconds 0-59, hundredths 0-99), not \"" + typed + "\""};
    }
    return {true, {}};
}

ValueCheck takeOption(const OptionRow& row, const char* value, CommandLine& line) {
    const std::string typed = value != nullptr ? value : "";
    line.scripted = line.scripted || row.scripted;
    switch (row.key) {
        case OptionKey::Seed:
            return readSeed(row, typed, line.seed);
        case OptionKey::Quadrant:
            return readNumber(row, typed, line.quadrant);
        case OptionKey::Output:
            return readText(row, typed, line.output);
        case OptionKey::Printer:
            line.printer = true;
            break;
        case OptionKey::Sectors:
            return readNumber(row, typed, line.sectors);
        case OptionKey::Lowest:
            return readNumber(row, typed, line.lowest);
        case OptionKey::Highest:
            return readNumber(row, typed, line.highest);
        case OptionKey::Style:
            return readText(row, typed, line.style);
        case OptionKey::Quiet:
            line.quiet = true;
            break;
        case OptionKey::Help:
            line.help = true;
            break;
        case OptionKey::Version:
            line.version = true;
            break;
    }
    return {true, {}};
}

// The long option as typed, without a value joined to it by "=".
std::string typedOptionName(const char* argument) {
    std::string name = argument;
    if (std::size_t equals = name.find('='); equals != std::string::npos) name.resize(equals);
    return name;
}

std::string unknownOptionError(const char* argument, int shortOption) {
    if (shortOption != 0) {
        if (const OptionRow* row = rowOfCode(shortOption); row != nullptr) {
            return optionName(*row) + " takes no value";
        }
        return std::string("unknown option -") + static_cast<char>(shortOption);
    }
    const std::string name = typedOptionName(argument);
    std::vector<std::string> matches;
    if (name.starts_with("--")) {
        for (const OptionRow& row : optionRows) {
            if (std::string_view(row.name).starts_with(std::string_view(name).substr(2))) {
                matches.push_back(optionName(row));
            }
        }
    }
    if (matches.size() > 1) {
        std::string error = "option " + name + " is ambiguous:";
        for (const std::string& match : matches) error += " " + match;
        return error;
    }
    return "unknown option " + name;
}

}  // namespace

std::optional<TimeOfDay> parseTimeOfDay(std::string_view text) {
    // Exactly two digits a field: "12:00:00.5" could mean 5 or 50 hundredths.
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
    std::string text = usageLines();
    text += "\n";
    text += wrapped(
        "Generates a quadrant of up to nine sectors of star maps. With no option, or --seed alone, it "
        "shows its title and asks its questions. Any of " +
        scriptedOptionList() +
        " writes one quadrant without the dialog: an answer not given takes the dialog's default, and "
        "every answer is read by the dialog's rules.");
    text += "\n";
    for (const OptionRow& row : optionRows) text += optionLines(row);
    text += "\n";
    text += wrapped(
        "Exit status: 0 done, 1 a failure (its message on standard error in a scripted run), 2 a wrong "
        "command line, 128+n after signal n.");
    return text;
}

CommandLineParse parseCommandLine(const std::vector<std::string>& arguments) {
    std::vector<std::string> texts;
    texts.reserve(arguments.size() + 1);
    texts.push_back("korvanth");
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(texts.size());

    std::vector<option> longOptions;
    // The leading ":" tells a missing value apart from an unknown option.
    std::string shortOptions = ":";
    for (std::size_t index = 0; index < optionRows.size(); ++index) {
        const OptionRow& row = optionRows[index];
        const int code = row.letter != 0 ? row.letter : firstRowCode + static_cast<int>(index);
        longOptions.push_back(
            {row.name, row.valueName.empty() ? no_argument : required_argument, nullptr, code});
        if (row.letter != 0) shortOptions += row.letter;
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    CommandLineParse result;
    std::array<bool, optionRows.size()> seen{};
    // Zero starts getopt afresh, so that the parser can be used more than once.
    optind = 0;
    opterr = 0;
    for (;;) {
        const int code = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
        if (code == -1) break;
        if (code == '?') {
            result.error = unknownOptionError(argv[optind - 1], optopt);
            return result;
        }
        if (code == ':') {
            const OptionRow* row = rowOfCode(optopt);
            result.error = (row != nullptr ? withValue(*row) : typedOptionName(argv[optind - 1])) +
                           ": the value is missing";
            return result;
        }
        const OptionRow* row = rowOfCode(code);
        if (row == nullptr) {
            result.error = "unknown option " + typedOptionName(argv[optind - 1]);
            return result;
        }
        seen[indexOf(row->key)] = true;
        ValueCheck check = takeOption(*row, optarg, result.line);
        if (!check.ok) {
            result.error = check.error;
            return result;
        }
    }
    if (optind < argc) {
        result.error = std::string("unexpected argument \"") + argv[optind] + "\"";
        return result;
    }
    for (const ExclusivePair& pair : exclusivePairs) {
        if (seen[indexOf(pair.first)] && seen[indexOf(pair.second)]) {
            result.error = optionName(rowOf(pair.first)) + " and " + optionName(rowOf(pair.second)) +
                           " cannot be given together";
            return result;
        }
    }
    result.ok = true;
    return result;
}

}  // namespace korvanth
