// A program's options as one table of rows: the rows feed the parser, --help's option
// column and every message about a wrong command line, so that both programs say the
// same mistake in the same words.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanth {

/// The exit status of a command line that is refused.
inline constexpr int refusedExitStatus = 2;

/// One option of a program whose command line fills a `Target`.
template <typename Target>
struct OptionRow {
    std::string_view name;       // the long name, without "--"
    char letter = 0;             // the short form, or 0
    std::string_view valueName;  // empty: the option takes no value
    std::string_view help;       // a line break continues it under the first line
    // Takes the value ("" for an option without one). False refuses it: `fault` then
    // says what is wrong, after the option's name ("takes a number, not \"x\"").
    bool (*apply)(Target& target, std::string_view value, std::string& fault);
    unsigned char group = 0;  // the program's own sorting of the option (its usage line)
};

template <typename>
struct FlagOwner;
template <typename Target>
struct FlagOwner<bool Target::*> {
    using Type = Target;
};

/// The function of an option without a value that sets one flag: setFlag<&Target::flag>.
template <auto flag>
bool setFlag(typename FlagOwner<decltype(flag)>::Type& target, std::string_view, std::string&) {
    target.*flag = true;
    return true;
}

/// A row without its function: what the parser and --help know of it.
struct OptionText {
    std::string_view name;
    char letter = 0;
    std::string_view valueName;
    std::string_view help;
    unsigned char group = 0;
};

/// The texts of a table's rows, in its order.
template <typename Target, std::size_t count>
std::vector<OptionText> optionTexts(const std::array<OptionRow<Target>, count>& rows) {
    std::vector<OptionText> texts;
    texts.reserve(count);
    for (const OptionRow<Target>& row : rows)
        texts.push_back({row.name, row.letter, row.valueName, row.help, row.group});
    return texts;
}

/// "--name".
std::string optionName(const OptionText& option);

/// "--name VALUE", or "--name" for an option without a value.
std::string optionWithValue(const OptionText& option);

/// --help's lines of every option: "  -x, --name VALUE", then its help from `column` on,
/// on the next line when the name leaves no two spaces before it.
std::string optionHelpLines(const std::vector<OptionText>& options, std::size_t column);

/// The line that refuses a command line: "PROGRAM: ERROR (see PROGRAM --help)".
std::string refusedCommandLine(std::string_view program, std::string_view error);

/// The usual fault of a refused value: takes WANTED, not "TYPED".
std::string refusedValue(std::string_view wanted, std::string_view typed);

/// What reading a command line gave: the message of its first mistake (empty when
/// there is none), without the program's name, and which rows were given.
struct OptionsRead {
    std::string error;
    std::vector<bool> given;
};

/// Takes one option of row `row` with its value; false with the fault.
using TakeOption = std::function<bool(std::size_t row, std::string_view value, std::string& fault)>;
/// Takes a word that is no option, in its place; false with the whole message.
using TakeWord = std::function<bool(std::string_view word, std::string& error)>;

/// Reads `arguments` (the program's name excluded) by `options`, stopping at the first
/// mistake. Without `takeWord` every word that is no option is refused.
OptionsRead readOptionTexts(const std::vector<OptionText>& options, const std::vector<std::string>& arguments,
                            const TakeOption& takeOption, const TakeWord& takeWord);

/// Reads `arguments` by `rows` into `target`; words that are no option go to `takeWord`,
/// or are refused without it.
template <typename Target, std::size_t count>
OptionsRead readOptions(const std::array<OptionRow<Target>, count>& rows,
                        const std::vector<std::string>& arguments, Target& target,
                        bool (*takeWord)(Target& target, std::string_view word,
                                         std::string& error) = nullptr) {
    const TakeOption takeOption = [&](std::size_t row, std::string_view value, std::string& fault) {
        return rows[row].apply(target, value, fault);
    };
    TakeWord wordTaker;
    if (takeWord != nullptr)
        wordTaker = [&](std::string_view word, std::string& error) { return takeWord(target, word, error); };
    return readOptionTexts(optionTexts(rows), arguments, takeOption, wordTaker);
}

}  // namespace korvanth
