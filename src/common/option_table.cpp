#include "common/option_table.h"

#include <getopt.h>

namespace korvanth {

namespace {

// getopt_long hands back a row's letter, or this code plus the row's index for a row
// without one, and this code for a word that is no option, where words come in place.
constexpr int firstRowCode = 256;
constexpr int wordCode = 1;

constexpr std::size_t noRow = static_cast<std::size_t>(-1);

int codeOf(const std::vector<OptionText>& options, std::size_t index) {
    return options[index].letter != 0 ? options[index].letter : firstRowCode + static_cast<int>(index);
}

std::size_t rowOfCode(const std::vector<OptionText>& options, int code) {
    for (std::size_t index = 0; index < options.size(); ++index) {
        if (codeOf(options, index) == code) return index;
    }
    return noRow;
}

// The long option as typed, without a value joined to it by "=".
std::string typedOptionName(const char* argument) {
    std::string name = argument;
    if (std::size_t equals = name.find('='); equals != std::string::npos) name.resize(equals);
    return name;
}

// What getopt_long refused with '?': `shortOption` is the code it names, 0 for a long
// option it does not know or cannot tell from another; `argument` is the word.
std::string unknownOptionError(const std::vector<OptionText>& options, const char* argument,
                               int shortOption) {
    if (shortOption != 0) {
        if (const std::size_t row = rowOfCode(options, shortOption); row != noRow) {
            return optionName(options[row]) + " takes no value";
        }
        return std::string("unknown option -") + static_cast<char>(shortOption);
    }
    const std::string name = typedOptionName(argument);
    std::vector<std::string> matches;
    if (name.starts_with("--")) {
        for (const OptionText& option : options) {
            if (option.name.starts_with(std::string_view(name).substr(2)))
                matches.push_back(optionName(option));
        }
    }
    if (matches.size() > 1) {
        std::string error = "option " + name + " is ambiguous:";
        for (const std::string& match : matches) error += " " + match;
        return error;
    }
    return "unknown option " + name;
}

std::string optionLines(const OptionText& option, std::size_t column) {
    std::string head = "  ";
    head += option.letter != 0 ? std::string("-") + option.letter + ", " : "    ";
    head += optionWithValue(option);
    std::string text = head;
    if (head.size() + 2 > column) {
        text += "\n";
        text += std::string(column, ' ');
    } else {
        text += std::string(column - head.size(), ' ');
    }
    for (char c : option.help) {
        text += c;
        if (c == '\n') text += std::string(column, ' ');
    }
    return text + "\n";
}

}  // namespace

std::string optionName(const OptionText& option) { return "--" + std::string(option.name); }

std::string optionWithValue(const OptionText& option) {
    std::string text = optionName(option);
    if (!option.valueName.empty()) text += " " + std::string(option.valueName);
    return text;
}

std::string optionHelpLines(const std::vector<OptionText>& options, std::size_t column) {
    std::string text;
    for (const OptionText& option : options) text += optionLines(option, column);
    return text;
}

std::string refusedCommandLine(std::string_view program, std::string_view error) {
    return std::string(program) + ": " + std::string(error) + " (see " + std::string(program) + " --help)\n";
}

std::string refusedValue(std::string_view wanted, std::string_view typed) {
    return "takes " + std::string(wanted) + ", not \"" + std::string(typed) + "\"";
}

OptionsRead readOptionTexts(const std::vector<OptionText>& options, const std::vector<std::string>& arguments,
                            const TakeOption& takeOption, const TakeWord& takeWord) {
    std::vector<std::string> words{"command"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    // A leading "-" hands over each word in its place, whatever POSIXLY_CORRECT says;
    // ":" tells a missing value apart from an unknown option.
    std::string shortOptions = takeWord ? "-:" : ":";
    // getopt_long reads each name up to its NUL.
    std::vector<std::string> names(options.size());
    std::vector<option> longOptions;
    for (std::size_t index = 0; index < options.size(); ++index) {
        const OptionText& row = options[index];
        const int hasValue = row.valueName.empty() ? no_argument : required_argument;
        if (row.letter != 0) shortOptions += std::string(1, row.letter) + (hasValue ? ":" : "");
        names[index] = row.name;
        longOptions.push_back({names[index].c_str(), hasValue, nullptr, codeOf(options, index)});
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    OptionsRead result;
    result.given.assign(options.size(), false);
    // The parser keeps its place in globals: zero starts it afresh, so that it can be
    // used more than once, and it says nothing itself.
    optind = 0;
    opterr = 0;
    for (;;) {
        const int code = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
        if (code == -1) break;
        if (code == wordCode && takeWord) {
            if (!takeWord(optarg, result.error)) return result;
            continue;
        }
        if (code == '?') {
            result.error = unknownOptionError(options, argv[optind - 1], optopt);
            return result;
        }
        const std::size_t row = rowOfCode(options, code == ':' ? optopt : code);
        if (code == ':') {
            result.error =
                (row != noRow ? optionWithValue(options[row]) : typedOptionName(argv[optind - 1])) +
                ": the value is missing";
            return result;
        }
        if (row == noRow) {
            result.error = "unknown option " + typedOptionName(argv[optind - 1]);
            return result;
        }
        result.given[row] = true;
        std::string fault;
        if (!takeOption(row, optarg != nullptr ? optarg : "", fault)) {
            result.error = optionName(options[row]) + " " + fault;
            return result;
        }
    }
    // What follows "--" is words, even when they look like options.
    for (int index = optind; index < argc; ++index) {
        if (!takeWord) {
            result.error = std::string("unexpected argument \"") + argv[index] + "\"";
            return result;
        }
        if (!takeWord(argv[index], result.error)) return result;
    }
    return result;
}

}  // namespace korvanth
