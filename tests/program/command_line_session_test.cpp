// The built program started with options: scripted runs against the dialog with the
// same answers, the seed, the refusals, and what goes to which stream.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/fatal_error.h"
#include "support/golden_texts.h"
#include "support/program_launch.h"

namespace korvanth {
namespace {

using testing::Launch;
using testing::reportText;
using testing::RunResult;
using testing::TempFolder;
using Arguments = std::vector<std::string>;

// A frozen clock at 16:42:07.31 and the seed that stands for it.
const std::string seedClock = "2024-01-01 16:42:07.315";
// Hundredths are cut, not rounded: the clock's .315 becomes .31. The text is 11 characters long,
// the full HH:MM:SS.hh form in which the program prints its seed.
const std::string seedText = "16:42:07.31";
// Any other time of day: a run that uses it instead of the seed gives another quadrant.
const std::string otherClock = "2024-01-01 03:15:00.000";

// The program with these options; an empty clock is the real one.
Launch launchWith(const TempFolder& folder, const Arguments& arguments, const std::string& clock,
                  const std::string& input = "", const std::vector<std::string>& environment = {}) {
    // The options go after whatever the prepared command already holds. The environment, in
    // contrast, is replaced as a whole, so a caller has to pass every entry its run needs.
    Launch launch = testing::korvanthLaunch(folder, input);
    launch.command.insert(launch.command.end(), arguments.begin(), arguments.end());
    if (clock.empty()) {
        launch.clock.reset();
    } else {
        launch.clock = clock;
    }
    launch.environment = environment;
    return launch;
}

// Starts the program and waits for its result. Tests that need more, such as a file size limit or
// a process they can signal, take the Launch from launchWith and change it before starting it.
RunResult run(const TempFolder& folder, const Arguments& arguments, const std::string& clock,
              const std::string& input = "", const std::vector<std::string>& environment = {}) {
    return testing::run(launchWith(folder, arguments, clock, input, environment));
}

// Puts the seed in front, so {"--sectors", "3"} becomes {"--seed", "16:42:07.31", "--sectors",
// "3"}. A run with a given seed prints no seed line, which lets the tests compare standard error
// exactly.
Arguments seeded(Arguments arguments) {
    arguments.insert(arguments.begin(), {"--seed", seedText});
    return arguments;
}

// The files a run left in its folder (its captured streams are kept elsewhere).
std::vector<std::string> writtenFiles(const TempFolder& folder) {
    std::vector<std::string> names;
    // The order of a directory's entries is unspecified. Callers therefore compare with one name
    // or with none; a longer list would have to be sorted first.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// One set of answers in two forms: options for the scripted run, and the lines typed into the
// dialog.
struct AnswerSet {
    std::string name;
    Arguments options;
    std::string dialogReplies;
    std::string notes;  // standard error of the scripted run
    bool printer = false;
};

// Each set is run twice in separate folders: as a dialog under the frozen clock, and as a scripted
// run whose clock shows another time but whose seed stands for the first. The listings can match
// only if the seed replaces the clock and each option is read as the dialog reads the same answer.
TEST(ScriptedRun, WritesTheListingOfTheDialogWithTheSameAnswers) {
    // The replies come in the order quadrant, d for a file, file name, sectors, lowest, highest,
    // style and a closing N; an empty line takes the default. After p for the printer there is no
    // file name and no style. A lowest value of 80 alone lifts the highest from its default 73 to
    // 90 with a note, while 80 with a given 50 is left without one.
    const AnswerSet sets[] = {
        {"defaults", {"--style", "S"}, "\nd\n\n\n\n\n\nN\n", ""},
        {"negative fractional quadrant",
         {"--quadrant", "-2.5", "--sectors", "1"},
         "-2.5\nd\n\n1\n\n\n\nN\n",
         ""},
        {"quadrant 0",
         {"--quadrant", "0", "--sectors", "1"},
         "0\nd\n\n1\n\n\n\nN\n",
         "korvanth: --quadrant 0 is taken as 1 (0 gives the default)\n"},
        {"fractional sectors", {"--sectors", "2.5"}, "\nd\n\n2.5\n\n\n\nN\n", ""},
        {"empty values", {"--quadrant=", "--sectors= ", "--lowest=", "--highest="}, "\nd\n\n\n\n\n\nN\n", ""},
        {"empty highest below a lowest",
         {"--highest=", "--lowest", "80", "--sectors", "1"},
         "\nd\n\n1\n80\n\n\nN\n",
         "korvanth: the highest value is taken as 90 (the default 73 is not above the lowest value 80)\n"},
        {"page feeder style", {"--style", "P", "--sectors", "2"}, "\nd\n\n2\n\n\nP\nN\n", ""},
        {"unknown style",
         {"--style", "Q", "--sectors", "1"},
         "\nd\n\n1\n\n\nQ\nN\n",
         "korvanth: --style Q names no print style: the pages are the standard ones\n"},
        {"named file",
         {"--output", "sector4.dat", "--sectors", "1", "--quadrant", "4"},
         "4\nd\nsector4.dat\n1\n\n\n\nN\n",
         ""},
        {"lowest above the default highest",
         {"--lowest", "80", "--sectors", "2"},
         "\nd\n\n2\n80\n\n\nN\n",
         "korvanth: the highest value is taken as 90 (the default 73 is not above the lowest value 80)\n"},
        {"lowest above a given highest",
         {"--lowest", "80", "--highest", "50", "--sectors", "1"},
         "\nd\n\n1\n80\n50\n\nN\n",
         ""},
        {"values below 1",
         {"--lowest", "0", "--highest", "-4", "--sectors", "1"},
         "\nd\n\n1\n0\n-4\n\nN\n",
         "korvanth: --lowest 0 is taken as 23 (a value below 1 gives the default)\n"
         "korvanth: --highest -4 is taken as 73 (a value below 1 gives the default)\n"},
        {"twelve sectors",
         {"--sectors", "12"},
         "\nd\n\n12\n\n\n\nN\n",
         "korvanth: --sectors 12 is taken as 9 (a count outside 1 to 9 gives the default)\n"},
        {"huge highest value", {"--highest", "3.4E38", "--sectors", "1"}, "\nd\n\n1\n\n3.4E38\n\nN\n", ""},
        {"hexadecimal and blanks",
         {"--sectors", "&H2", "--lowest", " 3 0 "},
         "\nd\n\n&H2\n 3 0 \n\n\nN\n",
         ""},
        {"printer", {"--printer", "--sectors", "2"}, "\np\n2\n\n\nN\n", "", true},
        {"printer with a style",
         {"--printer", "--sectors", "1", "--style", "P"},
         "\np\n1\n\n\nN\n",
         "korvanth: --style P is not used: the printer's pages are the standard ones\n",
         true},
    };
    for (const AnswerSet& set : sets) {
        SCOPED_TRACE(set.name);
        TempFolder dialogFolder;
        TempFolder scriptedFolder;
        std::string fileName = "Quad.Dat";
        // Finds the value that follows --output. Writing the bound as at + 1 keeps the lookup
        // inside the list, even for an empty one. Only the two-word form is recognised, so a set
        // that used --output=FILE would be compared against the wrong file.
        for (std::size_t at = 0; at + 1 < set.options.size(); ++at) {
            if (set.options[at] == "--output") fileName = set.options[at + 1];
        }
        if (set.printer) fileName = "printer.txt";
        // Each run gets a printer file in its own folder, so the two listings cannot be appended
        // to each other. It is named for the file sets too: if one of them printed by mistake,
        // printer.txt would turn up among the written files.
        const std::string dialogPrinter = "KORVANTH_PRINTER=" + dialogFolder.file("printer.txt");
        const std::string scriptedPrinter = "KORVANTH_PRINTER=" + scriptedFolder.file("printer.txt");

        const RunResult dialog = run(dialogFolder, {}, seedClock, set.dialogReplies, {dialogPrinter});
        const RunResult scripted =
            run(scriptedFolder, seeded(set.options), otherClock, "", {scriptedPrinter});
        ASSERT_EQ(dialog.exitStatus, 0) << dialog.output;
        EXPECT_EQ(scripted.exitStatus, 0) << scripted.errors;
        const std::string expected = testing::readWholeFile(dialogFolder.file(fileName));
        // Two missing or nearly empty listings could also be equal, so the reference must have a
        // plausible size before it is compared.
        ASSERT_GT(expected.size(), 1000u);
        // Compared inside EXPECT_TRUE so that a mismatch does not print both listings in full.
        EXPECT_TRUE(testing::readWholeFile(scriptedFolder.file(fileName)) == expected);
        EXPECT_EQ(writtenFiles(scriptedFolder), std::vector<std::string>{fileName});
        EXPECT_EQ(scripted.output, "") << "no title, no dialog, no question";
        EXPECT_EQ(scripted.errors, set.notes);
    }
}

TEST(ScriptedRun, QuietLeavesOutTheNotes) {
    TempFolder folder;
    // Without --quiet this run would print two lines: its seed, as none is given, and the note
    // that 12 sectors are taken as 9.
    const RunResult result = run(folder, {"--sectors", "12", "--quiet"}, otherClock);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.output, "");
}

TEST(ScriptedRun, StandardOutputGetsTheListingAndNothingElse) {
    TempFolder folder;
    const RunResult toFile = run(folder, seeded({"--output", "a.dat", "--sectors", "3"}), otherClock);
    const RunResult toOutput = run(folder, seeded({"--output", "-", "--sectors", "3"}), otherClock);
    EXPECT_EQ(toOutput.exitStatus, 0);
    const std::string listing = testing::readWholeFile(folder.file("a.dat"));
    ASSERT_GT(listing.size(), 1000u);
    EXPECT_TRUE(toOutput.output == listing);
    EXPECT_EQ(toOutput.errors, "");
    // The second run must leave no file behind, in particular none named "-".
    EXPECT_EQ(writtenFiles(folder), std::vector<std::string>{"a.dat"});
}

TEST(ScriptedRun, TheSeedLineRepeatsTheRun) {
    TempFolder folder;
    // The real clock, so that the hundredths are the clock's own.
    const RunResult first = run(folder, {"--output", "a.dat", "--sectors", "1"}, "");
    ASSERT_EQ(first.exitStatus, 0);
    const std::string prefix = "korvanth: seed ";
    ASSERT_TRUE(first.errors.starts_with(prefix)) << first.errors;
    // Takes the 11 characters of HH:MM:SS.hh after the prefix. The next check rebuilds the whole
    // line from them, so a seed of another length, or a different one in the repeat hint, would
    // not match.
    const std::string seed = first.errors.substr(prefix.size(), 11);
    EXPECT_EQ(first.errors, prefix + seed + " (repeat with --seed " + seed + ")\n");
    // Runs under a clock that has nothing to do with the first run, so the seed alone can bring
    // back the same listing.
    const RunResult again = run(folder, {"--seed", seed, "--output", "b.dat", "--sectors", "1"}, otherClock);
    EXPECT_EQ(again.exitStatus, 0);
    EXPECT_EQ(again.errors, "") << "a given seed is not printed";
    const std::string listing = testing::readWholeFile(folder.file("a.dat"));
    ASSERT_GT(listing.size(), 1000u);
    EXPECT_TRUE(testing::readWholeFile(folder.file("b.dat")) == listing);
}

TEST(ScriptedRun, TheSeedLineFollowsTheClock) {
    TempFolder folder;
    const RunResult result = run(folder, {"--sectors", "1"}, seedClock);
    EXPECT_EQ(result.errors, "korvanth: seed " + seedText + " (repeat with --seed " + seedText + ")\n");
}

// The report line is the same as everywhere; a second line follows it where there is
// something to do: no printer to be found, or a folder that does not exist.
TEST(ScriptedRun, FailuresGoToStandardErrorAndKeepWhatWasWritten) {
    // One failing run, with the one or two lines it is to print. The program's name is put before
    // each of them when they are compared.
    struct Case {
        std::string name;
        Arguments options;
        std::string report;
        std::string hint;  // the second line, or empty
        bool noPrinterAtAll = false;
    };
    // The hint names the missing folder in the form the system uses: "C:nodir\\deeper\\q.dat"
    // loses its drive and gives nodir/deeper. It appears under --quiet as well. "afile/q.dat" has
    // the same error but no hint, since afile does exist and only is no folder.
    const Case cases[] = {
        {"full disc",
         {"--output", "/dev/full", "--quiet"},
         reportText(FatalError::DiskFull, CodeLocation::DiscWrite),
         ""},
        {"missing folder",
         {"--output", "nodir/q.dat"},
         reportText(FatalError::PathNotFound, CodeLocation::DiscCreate),
         "the folder nodir does not exist"},
        {"missing folders, in the name's own form",
         {"--output", "C:nodir\\deeper\\q.dat", "--quiet"},
         reportText(FatalError::PathNotFound, CodeLocation::DiscCreate),
         "the folder nodir/deeper does not exist"},
        {"a file where a folder should be",
         {"--output", "afile/q.dat"},
         reportText(FatalError::PathNotFound, CodeLocation::DiscOpen),
         ""},
        {"bad name",
         {"--output", "a*b.dat"},
         reportText(FatalError::BadFileName, CodeLocation::DiscNameCheck),
         ""},
        {"named printer missing",
         {"--printer", "--quiet"},
         reportText(FatalError::DeviceUnavailable, CodeLocation::PrinterOpen),
         ""},
        {"no printer found",
         {"--printer", "--quiet"},
         reportText(FatalError::DeviceUnavailable, CodeLocation::PrinterOpen),
         "no printer was found: set KORVANTH_PRINTER to a file or a device to print to",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        testing::writeWholeFile(folder.file("afile"), "");
        // Without a named printer the program could still find one of these devices, and the run
        // would then print instead of failing.
        if (c.noPrinterAtAll &&
            (std::filesystem::exists("/dev/lp0") || std::filesystem::exists("/dev/usb/lp0")))
            continue;  // this machine has a printer device
        // No printer at all: none named, and no spooler on the PATH.
        const std::vector<std::string> environment =
            c.noPrinterAtAll ? std::vector<std::string>{"KORVANTH_PRINTER", "PATH=" + folder.file("nodir")}
                             : std::vector<std::string>{"KORVANTH_PRINTER=" + folder.file("nodir/printer")};
        const RunResult result = run(folder, seeded(c.options), otherClock, "", environment);
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.errors,
                  "korvanth: " + c.report + "\n" + (c.hint.empty() ? "" : "korvanth: " + c.hint + "\n"));
        EXPECT_EQ(result.output, "");
    }

    // The same seed gives the same listing twice, so the file cut off at the limit must be the
    // beginning of the whole one. This needs a default listing longer than 100000 bytes; a shorter
    // one would be written completely and the limited run would succeed.
    TempFolder folder;
    const RunResult whole = run(folder, seeded({"--output", "whole.dat"}), otherClock);
    ASSERT_EQ(whole.exitStatus, 0);
    Launch limited = launchWith(folder, seeded({"--output", "cut.dat"}), otherClock);
    limited.fileSizeLimit = 100000;
    const RunResult cut = testing::run(limited);
    EXPECT_EQ(cut.exitStatus, 1);
    EXPECT_EQ(cut.errors, "korvanth: " + reportText(FatalError::DiskFull, CodeLocation::DiscWrite) + "\n");
    const std::string kept = testing::readWholeFile(folder.file("cut.dat"));
    EXPECT_EQ(kept.size(), 100000u);
    EXPECT_TRUE(testing::readWholeFile(folder.file("whole.dat")).starts_with(kept));
}

// The run writes into a pipe that nobody reads yet: the pipe holds a small part of the
// listing, so the signal arrives in the middle of it.
TEST(ScriptedRun, ASignalEndsItInOrderAndKeepsWhatWasWritten) {
    TempFolder folder;
    // The complete listing for this seed, against which each interrupted one is measured.
    ASSERT_EQ(run(folder, seeded({"--output", "whole.dat"}), otherClock).exitStatus, 0);
    const std::string whole = testing::readWholeFile(folder.file("whole.dat"));
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        const std::string fifo = folder.file("listing.fifo");
        // The folder is shared by the three rounds, and mkfifo fails with EEXIST if the last
        // round's FIFO is still there.
        std::filesystem::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        // Opened without blocking, because a plain open for reading would wait for a writer and
        // the program is not started yet. With a reader already in place, the program's own open
        // can go through.
        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        Launch launch = launchWith(folder, seeded({"--output", "listing.fifo"}), otherClock);
        launch.keepInputOpen = true;
        testing::Process program(launch);
        // Whatever it does now, it has most of the listing still to write.
        ASSERT_TRUE(testing::waitUntil(
            [&] {
                int waiting = 0;
                // FIONREAD counts the waiting bytes without taking them out. Reading here would
                // make room in the pipe and let the program get further through the listing.
                return ioctl(reader, FIONREAD, &waiting) == 0 && waiting > 0;
            },
            std::chrono::seconds(30)))
            << "the listing starts";
        // Sent before anything is read. Once the pipe is drained the program could run on to the
        // end, and there would be nothing left to interrupt.
        kill(program.pid, signalNumber);
        std::string kept;
        // Makes the reads wait again. Left non-blocking, a read on a pipe that is empty for a
        // moment would fail with EAGAIN and end the loop before the program has closed its end.
        fcntl(reader, F_SETFL, 0);
        char buffer[65536];
        for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) > 0;) kept.append(buffer, got);
        close(reader);
        // SIGTERM (15) gives 143, SIGHUP (1) gives 129 and SIGINT (2) gives 130.
        EXPECT_EQ(program.wait().exitStatus, 128 + signalNumber);
        EXPECT_GT(kept.size(), 0u);
        // Shorter than the whole and yet its exact beginning: the run was stopped midway, with
        // nothing lost, repeated or added up to that point.
        EXPECT_LT(kept.size(), whole.size());
        EXPECT_TRUE(whole.starts_with(kept));
    }
}

TEST(SeededDialog, EqualsTheDialogUnderAFrozenClock) {
    const std::string replies = "\nd\n\n2\n\n\n\nN\n";
    TempFolder frozen;
    // This name hides the helper function seeded within the test, so the seed option is written
    // out below.
    TempFolder seeded;
    const RunResult byClock = run(frozen, {}, seedClock, replies);
    const RunResult bySeed = run(seeded, {"--seed", seedText}, otherClock, replies);
    EXPECT_EQ(byClock.exitStatus, 0);
    EXPECT_EQ(bySeed.exitStatus, 0);
    EXPECT_EQ(bySeed.output, byClock.output) << "the same title and dialog";
    // Equal outputs could both be empty; this shows that the title was really printed, and that
    // --seed alone still leads to the dialog.
    EXPECT_NE(bySeed.output.find("Korvanth Version 3.2"), std::string::npos);
    EXPECT_EQ(bySeed.errors, "");
    const std::string listing = testing::readWholeFile(frozen.file("Quad.Dat"));
    ASSERT_GT(listing.size(), 1000u);
    EXPECT_TRUE(testing::readWholeFile(seeded.file("Quad.Dat")) == listing);

    // The counterpart to the comparison above: the same replies under the other clock and without
    // a seed. If the listing did not depend on the time at all, the equality already checked would
    // prove nothing about --seed.
    TempFolder unseeded;
    const RunResult byOtherClock = run(unseeded, {}, otherClock, replies);
    ASSERT_EQ(byOtherClock.exitStatus, 0) << byOtherClock.errors;
    EXPECT_EQ(byOtherClock.errors, "");
    EXPECT_EQ(byOtherClock.output, byClock.output) << "the same title and dialog";
    const std::string other = testing::readWholeFile(unseeded.file("Quad.Dat"));
    // A file that is missing or cut short would differ as well, so its size is checked before the
    // difference counts.
    ASSERT_GT(other.size(), 1000u) << "no whole listing written";
    EXPECT_FALSE(other == listing) << "the clock alone differs";
}

TEST(CommandLineSession, RefusalsWriteNothingAndExitTwo) {
    struct Case {
        Arguments arguments;
        std::string message;
    };
    // The number itself is judged here, not its range: 1E40 is refused because it overflows, while
    // 3.4E38 is accepted elsewhere in these tests. "12:00" is refused because the seconds are
    // required and only the hundredths may be left out.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--sectors"}, "--sectors N: the value is missing"},
        {{"--sectors", "abc", "--output", "x.dat"}, "--sectors takes a number, not \"abc\""},
        {{"--highest", "1E40"}, "--highest 1E40 is too large for a number (Overflow)"},
        {{"--seed", "12:00"},
         "--seed takes a time of day HH:MM:SS or HH:MM:SS.hh (hours 0-23, minutes and seconds 0-59, "
         "hundredths 0-99), not \"12:00\""},
        {{"--output", "x.dat", "--printer"}, "--output and --printer cannot be given together"},
        {{"--output", ""}, "--output takes a file name, not \"\""},
        {{"x.dat"}, "unexpected argument \"x.dat\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TempFolder folder;
        // The input would answer a complete dialog. A program that went on to ask its questions
        // after a bad option would therefore write a listing and be caught by the checks below.
        const RunResult result = run(folder, c.arguments, otherClock, "\nd\n\n1\n\n\n\nN\n");
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.errors, "korvanth: " + c.message + " (see korvanth --help)\n");
        EXPECT_EQ(result.output, "");
        EXPECT_TRUE(writtenFiles(folder).empty());
    }
}

// Both programs read their options by the one table: a mistake of the same kind is
// said in the same words, only the option's own names differing.
TEST(CommandLineSession, BothProgramsSayAMistakeInTheSameWords) {
    struct Case {
        Arguments arguments;
        std::string korvanth;
        Arguments mapArguments;  // empty: the same as korvanth's
        std::string map;         // empty: the same as korvanth's
    };
    // On its own, a stray argument such as "q" is refused by korvanth too, but here the mistake in
    // the option is the one reported although it comes second. An unknown option is named without
    // its value, so --bogus=1 reads as --bogus. For --output the two programs differ only in what
    // they call the value.
    const Case cases[] = {
        {{"q", "--bogus"}, "unknown option --bogus", {}, ""},
        {{"q", "--bogus=1"}, "unknown option --bogus", {}, ""},
        {{"q", "-z"}, "unknown option -z", {}, ""},
        {{"q", "--quiet=1"}, "--quiet takes no value", {}, ""},
        {{"q", "--output"}, "--output FILE: the value is missing", {}, "--output DIR: the value is missing"},
        {{"--sectors", "abc"},
         "--sectors takes a number, not \"abc\"",
         {"--numbering", "abc", "q"},
         "--numbering takes rows or columns, not \"abc\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.korvanth);
        TempFolder folder;
        const RunResult korvanth = run(folder, c.arguments, otherClock);
        EXPECT_EQ(korvanth.exitStatus, 2);
        EXPECT_EQ(korvanth.errors, "korvanth: " + c.korvanth + " (see korvanth --help)\n");
        const RunResult map =
            testing::runMap(c.mapArguments.empty() ? c.arguments : c.mapArguments, folder.path);
        EXPECT_EQ(map.exitStatus, 2);
        EXPECT_EQ(map.errors,
                  "korvanth-map: " + (c.map.empty() ? c.korvanth : c.map) + " (see korvanth-map --help)\n");
    }
}

TEST(CommandLineSession, HelpListsEveryOption) {
    TempFolder folder;
    const RunResult result = run(folder, {"--help"}, otherClock);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.errors, "");
    // The text is compared as a whole, so a new option, a changed default or a different line
    // break in the help has to be repeated here.
    EXPECT_EQ(result.output,
              "Usage: korvanth [--seed TIME] [--quadrant N] [--output FILE | --printer]\n"
              "                [--sectors N] [--lowest N] [--highest N] [--style S|P] [--quiet]\n"
              "       korvanth --help | --version\n"
              "\n"
              "Generates a quadrant of up to nine sectors of star maps. With no option, or\n"
              "--seed alone, it shows its title and asks its questions. Any of --quadrant,\n"
              "--output, --printer, --sectors, --lowest, --highest or --style writes one\n"
              "quadrant without the dialog: an answer not given takes the dialog's default, and\n"
              "every answer is read by the dialog's rules.\n"
              "\n"
              "      --seed TIME     seed the random source from this time of day, HH:MM:SS or\n"
              "                      HH:MM:SS.hh, instead of the clock\n"
              "      --quadrant N    the quadrant's number\n"
              "  -o, --output FILE   write the listing to FILE; - is standard output\n"
              "      --printer       send the listing to the printer, as the dialog's P does\n"
              "      --sectors N     how many sectors, 1 to 9\n"
              "      --lowest N      the lowest planetary value\n"
              "      --highest N     the highest planetary value\n"
              "      --style S|P     the print style: S standard (55 lines), P page feeder (50)\n"
              "  -q, --quiet         print nothing on standard error unless something fails\n"
              "  -h, --help          show this help and exit\n"
              "  -V, --version       show the version and exit\n"
              "\n"
              "Exit status: 0 done, 1 a failure (its message on standard error in a scripted\n"
              "run), 2 a wrong command line, 128+n after signal n.\n");
    EXPECT_TRUE(writtenFiles(folder).empty());
}

TEST(CommandLineSession, VersionIsTheProjects) {
    TempFolder folder;
    const RunResult result = run(folder, {"--version"}, otherClock);
    EXPECT_EQ(result.exitStatus, 0);
    // KORVANTH_VERSION has to be a string literal, since it is joined to its neighbours when the
    // test is compiled. The test and the program must be built with the same value.
    EXPECT_EQ(result.output, "korvanth " KORVANTH_VERSION "\n");
    EXPECT_EQ(result.errors, "");
}

}  // namespace
}  // namespace korvanth
