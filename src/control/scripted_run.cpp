#include "control/scripted_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <optional>

#include "control/quadrant_run.h"
#include "control/reply_rules.h"
#include "control/settings_dialog.h"
#include "failure/fatal_report.h"
#include "layout/number_text.h"
#include "output/disc_file_name.h"
#include "platform/printer_device.h"

namespace korvanth {

namespace {

// What the dialog reads when a question is answered with Enter alone.
float emptyNumberReply() { return parseNumberReply("").value; }

// An empty or blank value is the empty reply, which takes the default as a value not
// given does, without a word.
std::optional<NumberOption> typedAnswer(const std::optional<NumberOption>& option) {
    if (option && option->typed.find_first_not_of(' ') == std::string::npos) return std::nullopt;
    return option;
}

float replyOf(const std::optional<NumberOption>& option) {
    return option ? option->value : emptyNumberReply();
}

// Why each rule changes a value; the value it gives is the note's own.
constexpr std::string_view quadrantReason = "0 gives the default";
constexpr std::string_view sectorReason = "a count outside 1 to 9 gives the default";
constexpr std::string_view belowOneReason = "a value below 1 gives the default";

void noteChange(ScriptedAnswers& answers, std::string_view option, const std::string& typed, float settled,
                std::string_view reason) {
    answers.notes.push_back("--" + std::string(option) + " " + typed + " is taken as " + numberText(settled) +
                            " (" + std::string(reason) + ")");
}

void settleNumber(ScriptedAnswers& answers, std::string_view option, const std::optional<NumberOption>& given,
                  float settled, std::string_view reason) {
    if (given && settled != given->value) noteChange(answers, option, given->typed, settled, reason);
}

void settleHighest(ScriptedAnswers& answers, const CommandLine& line) {
    RunSettings& settings = answers.settings;
    const std::optional<NumberOption> highest = typedAnswer(line.highest);
    settings.highestValue = highestValueOrDefault(replyOf(highest), settings.lowestValue);
    if (highest) {
        settleNumber(answers, "highest", highest, settings.highestValue, belowOneReason);
        return;
    }
    // The highest value that empty replies give; it gives way to a lowest value at or
    // above it.
    const float highestDefault =
        highestValueOrDefault(emptyNumberReply(), lowestValueOrDefault(emptyNumberReply()));
    if (settings.highestValue != highestDefault) {
        answers.notes.push_back("the highest value is taken as " + numberText(settings.highestValue) +
                                " (the default " + numberText(highestDefault) +
                                " is not above the lowest value " + numberText(settings.lowestValue) + ")");
    }
}

void settleStyle(ScriptedAnswers& answers, const CommandLine& line) {
    RunSettings& settings = answers.settings;
    const std::string style = line.style.value_or("");
    settings.pageLength = pageLengthForStyle(line.printer ? std::string() : style);
    if (!line.style) return;
    if (line.printer) {
        answers.notes.push_back("--style " + style +
                                " is not used: the printer's pages are the standard ones");
        return;
    }
    if (!style.empty() && !namesPrintStyle(style)) {
        answers.notes.push_back("--style " + style +
                                " names no print style: the pages are the standard ones");
    }
}

void writeError(const std::string& message) {
    const std::string line = "korvanth: " + message + "\n";
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

// The folder the disc file was to be made in, when it does not exist.
std::optional<std::string> missingFolder(const std::string& fileName) {
    const std::optional<std::string> path = discFilePath(fileName);
    if (!path) return std::nullopt;
    const std::size_t slash = path->rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string folder = slash == 0 ? "/" : path->substr(0, slash);
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0 || errno != ENOENT) return std::nullopt;
    return folder;
}

// A second line after a failure's report, saying what to do where there is something to
// do; the report itself is the same as everywhere else.
void writeHint(const FatalFailure& failure, const ScriptedAnswers& answers) {
    if (answers.destination == Destination::Printer && failure.error == FatalError::DeviceUnavailable &&
        findPrinter().kind == PrinterPlace::Kind::None) {
        writeError("no printer was found: set KORVANTH_PRINTER to a file or a device to print to");
        return;
    }
    if (answers.destination == Destination::DiscFile && !answers.toStandardOutput &&
        failure.error == FatalError::PathNotFound) {
        if (const std::optional<std::string> folder = missingFolder(answers.fileName))
            writeError("the folder " + *folder + " does not exist");
    }
}

}  // namespace

ScriptedAnswers scriptedAnswers(const CommandLine& line) {
    ScriptedAnswers answers;
    RunSettings& settings = answers.settings;
    const std::optional<NumberOption> quadrant = typedAnswer(line.quadrant);
    settings.quadrantNumber = quadrantNumberOrDefault(replyOf(quadrant));
    settleNumber(answers, "quadrant", quadrant, settings.quadrantNumber, quadrantReason);
    answers.destination = line.printer ? Destination::Printer : Destination::DiscFile;
    if (!line.printer) {
        answers.toStandardOutput = line.output == standardOutputName;
        if (!answers.toStandardOutput) answers.fileName = fileNameOrDefault(line.output.value_or(""));
    }
    const std::optional<NumberOption> sectors = typedAnswer(line.sectors);
    settings.sectorCount = sectorCountOrDefault(replyOf(sectors));
    settleNumber(answers, "sectors", sectors, settings.sectorCount, sectorReason);
    const std::optional<NumberOption> lowest = typedAnswer(line.lowest);
    settings.lowestValue = lowestValueOrDefault(replyOf(lowest));
    settleNumber(answers, "lowest", lowest, settings.lowestValue, belowOneReason);
    settleHighest(answers, line);
    settleStyle(answers, line);
    return answers;
}

int runScripted(Program& program, const CommandLine& line, TimeOfDay clockTime,
                bool standardOutputClosedAtStart) {
    const ScriptedAnswers answers = scriptedAnswers(line);
    const TimeOfDay seed = line.seed.value_or(clockTime);
    if (!line.quiet) {
        for (const std::string& note : answers.notes) writeError(note);
        if (!line.seed) {
            const std::string seedText = timeOfDayText(seed);
            writeError("seed " + seedText + " (repeat with --seed " + seedText + ")");
        }
    }
    // A scripted run shows no screen: its standard output may be the listing itself.
    program.console.outFd = -1;
    try {
        program.run = RunState{};
        program.run.settings = answers.settings;
        seedFromTimeOfDay(program.random, seed);
        if (answers.toStandardOutput) {
            // Its descriptor is /dev/null, put there so that no file takes its number: a
            // listing sent there would be lost while the run said it was written. It is
            // a drive with nothing in it.
            if (standardOutputClosedAtStart)
                throw FatalFailure{FatalError::DiskNotReady, CodeLocation::DiscOpen};
            openChannelToStandardOutput(program.channel);
        } else {
            openChannel(program.channel, answers.destination, answers.fileName);
        }
        runQuadrant(program.run, program.random, program.channel, program.console);
        return 0;
    } catch (const FatalFailure& failure) {
        reportFatalErrorOnStandardError(failure);
        writeHint(failure, answers);
        closeChannelAfterFailure(program.channel);
        return failureExitStatus;
    } catch (const std::bad_alloc&) {
        reportFatalErrorOnStandardError(outOfMemoryFailure);
        closeChannelAfterFailure(program.channel);
        return failureExitStatus;
    } catch (const Interruption& interruption) {
        closeChannelAfterFailure(program.channel);
        return signalExitStatus(interruption);
    }
}

}  // namespace korvanth
