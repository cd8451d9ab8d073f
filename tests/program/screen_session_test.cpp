// The built program in a real terminal: a private tmux pane runs it with the clock
// frozen at noon, keys are typed into it, and the pane's text, colours and terminal
// modes are read back, also after the program has ended.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/golden_texts.h"
#include "support/listing_run.h"
#include "support/pane_colours.h"
#include "support/program_launch.h"
#include "support/stalled_reader.h"
#include "support/temp_folder.h"
#include "support/tmux_session.h"

namespace korvanth {
namespace {

using testing::colourAt;
using testing::ColourGrid;
using testing::PaneColour;
using testing::paneColours;

using namespace std::chrono_literals;
using testing::readWholeFile;
using testing::shellQuoted;
using testing::TempFolder;
using testing::titleRows;
using testing::TmuxSession;

// The prompts as the pane shows them: a captured row loses its trailing blanks.
using testing::shownRow;
const std::string quadrantRow = shownRow(testing::quadrantPrompt);
const std::string destinationRow = shownRow(testing::destinationPrompt);
const std::string fileNameRow = shownRow(testing::fileNamePrompt);
const std::string sectorsRow = shownRow(testing::sectorsPrompt);
const std::string lowestRow = shownRow(testing::lowestPrompt);
const std::string highestRow = shownRow(testing::highestPrompt);
const std::string styleRow = shownRow(testing::printStylePrompt);
const std::string& standbyRow = testing::discStandby;
const std::string anotherRow = shownRow(testing::anotherRunPrompt);
const std::string& keyPromptRow = testing::keyPrompt;

// The title pause alone is two seconds; a sanitizer build is slow to start as well.
constexpr auto dialogTimeout = 15000ms;

const PaneColour terminalDefault{-1, -1};
const PaneColour blackOnGrey{0, 7};

// The first cell of the block (1-based, inclusive) whose colour differs, or "".
std::string firstCellNotIn(const ColourGrid& grid, int firstRow, int lastRow, int firstColumn, int lastColumn,
                           const PaneColour& expected) {
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const PaneColour found = colourAt(grid, row, column);
            if (!(found == expected)) {
                std::ostringstream where;
                where << "row " << row << " column " << column << " is " << found;
                return where.str();
            }
        }
    }
    return "";
}

// The program between two snapshots of the pane's terminal modes, and then a line
// of the shell's that shows where and in which colours the shell carries on. A shell
// in between notes its own pid and execs the program, so the pid is the program's.
std::string programCommand(const TempFolder& folder, const std::vector<std::string>& environment) {
    testing::Launch launch = testing::korvanthLaunch(folder);
    launch.environment = environment;
    const std::string program = "echo $$ > .pid; exec " + testing::shellCommand(launch);
    return "cd " + shellQuoted(folder.path.string()) + " && stty -g > .before; sh -c " +
           shellQuoted(program) + " 2> .stderr; status=$?; stty -g > .after; echo EXIT=$status; exit $status";
}

// One program run in a pane of its own, in a folder of its own.
struct ProgramPane {
    TempFolder folder;
    TmuxSession session;

    explicit ProgramPane(int columns = 80, int rows = 25,
                         const std::vector<std::string>& environment = {"TERM=tmux-256color"})
        : session(programCommand(folder, environment), columns, rows) {}

    std::vector<std::string> rows() const { return session.rows(); }

    /// The text of one row (1-based), trailing blanks dropped.
    std::string row(int number) const {
        const std::vector<std::string> all = rows();
        const auto index = static_cast<std::size_t>(number - 1);
        return index < all.size() ? all[index] : "";
    }

    bool waitForRow(int number, const std::string& text, std::chrono::milliseconds timeout = 5000ms) const {
        return session.waitFor([&] { return row(number) == text; }, timeout);
    }

    bool waitForDialog() const { return waitForRow(3, quadrantRow, dialogTimeout); }

    /// The default quadrant, then the disc file by `letter`, up to the file's name.
    void answerUpToTheFileName(const std::string& letter) const {
        ASSERT_TRUE(waitForDialog()) << session.capture();
        session.sendKeys({"Enter"});
        ASSERT_TRUE(waitForRow(7, destinationRow));
        session.sendKeys({letter, "Enter"});
        ASSERT_TRUE(waitForRow(9, fileNameRow));
    }

    /// The cursor as "row column", both 1-based.
    std::string cursor() const { return session.query("#{e|+:#{cursor_y},1} #{e|+:#{cursor_x},1}"); }

    std::string file(const std::string& name) const { return readWholeFile(folder.file(name)); }

    /// Whether the terminal modes after the program are those from before it.
    bool terminalRestored() const {
        const std::string before = file(".before");
        return !before.empty() && file(".after") == before;
    }

    /// Ends the program with Ctrl+C and the keys that answer its key prompt; keys
    /// typed before the prompt's pause is over are dropped, so they go on until it ends.
    void breakOff() const {
        session.sendKeys({"C-c"});
        ASSERT_TRUE(session.waitForText(keyPromptRow));
        std::optional<int> status;
        session.waitFor([&] {
            session.sendKeys({"Space"});
            status = session.exitStatus(100ms);
            return status.has_value();
        });
        EXPECT_EQ(status, 130);
    }

    int programPid() const {
        int pid = 0;
        testing::waitUntil([&] { return std::stringstream(file(".pid")) >> pid && pid > 0; });
        return pid;
    }

    /// Whether the program is seen waiting for a key: asleep in the poll of the terminal
    /// alone (a wait for a device polls the device as well), its pause before it over.
    bool waitsForAKey() const {
        std::ifstream in("/proc/" + std::to_string(programPid()) + "/syscall");
        long call = -1;
        std::string descriptors;
        std::string count;
        return in >> call >> descriptors >> count && call == SYS_ppoll && count == "0x1";
    }
};

// The listing the engine writes from the state that a noon seed gives.
std::string expectedListing(float sectorCount) {
    testing::ListingRun listing;
    return listing.produce(testing::discSettings(sectorCount), 0x58E500);
}

class ScreenSession : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    }
};

TEST_F(ScreenSession, TitleInStartingColoursThenDialogInBlackOnGrey) {
    ProgramPane pane;
    ASSERT_TRUE(pane.session.started);
    ASSERT_TRUE(pane.waitForRow(20, titleRows[19], dialogTimeout));
    const std::string titleCapture = pane.session.capture(true);
    const std::vector<std::string> titleScreen = pane.rows();

    ASSERT_GE(titleScreen.size(), titleRows.size());
    for (std::size_t row = 0; row < titleRows.size(); ++row) {
        EXPECT_EQ(titleScreen[row], titleRows[row]) << "title row " << row + 1;
    }
    for (std::size_t row = titleRows.size(); row < titleScreen.size(); ++row) {
        EXPECT_EQ(titleScreen[row], "") << "row " << row + 1;
    }
    EXPECT_EQ(firstCellNotIn(paneColours(titleCapture), 1, 25, 1, 80, terminalDefault), "");

    ASSERT_TRUE(pane.waitForDialog()) << pane.session.capture();
    EXPECT_EQ(pane.row(1), "");
    EXPECT_EQ(pane.row(2), "");
    EXPECT_EQ(pane.cursor(), "3 33") << "right after the prompt's two trailing blanks";
    EXPECT_EQ(firstCellNotIn(paneColours(pane.session.capture(true)), 1, 25, 1, 80, blackOnGrey), "");

    pane.breakOff();
}

TEST_F(ScreenSession, BorderAroundTheScreenTurnsGreyWithTheColours) {
    ProgramPane pane(100, 30);
    ASSERT_TRUE(pane.session.started);
    ASSERT_TRUE(pane.waitForRow(20, titleRows[19], dialogTimeout));
    const ColourGrid title = paneColours(pane.session.capture(true));
    EXPECT_EQ(firstCellNotIn(title, 1, 30, 1, 100, terminalDefault), "");

    ASSERT_TRUE(pane.waitForDialog());
    const ColourGrid dialog = paneColours(pane.session.capture(true));
    EXPECT_EQ(firstCellNotIn(dialog, 1, 25, 1, 80, blackOnGrey), "");
    EXPECT_EQ(firstCellNotIn(dialog, 1, 30, 81, 100, PaneColour{7, 7}), "") << "right of the screen";
    EXPECT_EQ(firstCellNotIn(dialog, 26, 30, 1, 100, PaneColour{7, 7}), "") << "below the screen";

    pane.breakOff();
}

// NO_COLOR set and not empty keeps the terminal's own colours on the whole screen, the
// text as it is; set but empty it asks for nothing.
TEST_F(ScreenSession, NoColourKeepsTheTerminalsColours) {
    struct Case {
        std::string noColour;
        PaneColour dialog;
    };
    const Case cases[] = {{"NO_COLOR=1", terminalDefault}, {"NO_COLOR=", blackOnGrey}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noColour);
        ProgramPane pane(100, 30, {"TERM=tmux-256color", c.noColour});
        ASSERT_TRUE(pane.session.started);
        ASSERT_TRUE(pane.waitForDialog()) << pane.session.capture();
        EXPECT_EQ(pane.row(3), quadrantRow);
        EXPECT_EQ(pane.cursor(), "3 33");
        const ColourGrid dialog = paneColours(pane.session.capture(true));
        EXPECT_EQ(firstCellNotIn(dialog, 1, 25, 1, 80, c.dialog), "");
        const PaneColour border = c.dialog == terminalDefault ? terminalDefault : PaneColour{7, 7};
        EXPECT_EQ(firstCellNotIn(dialog, 1, 30, 81, 100, border), "") << "right of the screen";
        pane.breakOff();
    }
}

// Every editing key once, on the way to a name with a run of blanks in it; each
// key's effect shows in the name (a key that did nothing or too much spoils it).
TEST_F(ScreenSession, EditingKeysShapeTheReplies) {
    ProgramPane pane;
    ASSERT_TRUE(pane.session.started);
    ASSERT_NO_FATAL_FAILURE(pane.answerUpToTheFileName("D"));

    // Esc goes out alone: with a key right behind it, it would be Alt with that key.
    pane.session.sendText("junk");
    ASSERT_TRUE(pane.waitForRow(9, fileNameRow + "  junk"));
    pane.session.sendKeys({"Escape"});
    ASSERT_TRUE(pane.waitForRow(9, fileNameRow));
    EXPECT_EQ(pane.cursor(), "9 32");

    // Tab pads "nw" to eight; an inserted "e" mends "new"; Ctrl+Right (insert off
    // again) and an overwritten "ua" mend "quad"; an inserted "a" mends ".dat"; the
    // "xx" typed at the end goes again by Backspace and Delete; Ctrl+Left and a
    // Backspace take one blank from the run.
    pane.session.sendKeys({"nw",      "Tab",   "qaud.dt", "Home", "Right", "IC",     "e",
                           "C-Right", "Right", "ua",      "End",  "Left",  "IC",     "a",
                           "End",     "xx",    "BSpace",  "Left", "DC",    "C-Left", "BSpace"});
    const std::string name = "new     quad.dat";
    ASSERT_TRUE(pane.waitForRow(9, fileNameRow + "  " + name)) << pane.row(9);
    EXPECT_EQ(pane.cursor(), "9 40") << "at the blanks' end after the last Backspace";
    pane.session.sendKeys({"Enter"});
    ASSERT_TRUE(pane.waitForRow(11, sectorsRow));
    EXPECT_TRUE(std::filesystem::is_regular_file(pane.folder.file(name))) << "opened at the name question";

    pane.session.sendKeys({"19", "Left", "C-End", "Enter"});
    ASSERT_TRUE(pane.waitForRow(13, lowestRow));
    EXPECT_EQ(pane.row(11), sectorsRow + "  1");
    pane.session.sendKeys({"Enter"});
    ASSERT_TRUE(pane.waitForRow(18, highestRow));
    pane.session.sendKeys({"Enter"});
    ASSERT_TRUE(pane.waitForRow(20, styleRow));
    pane.session.sendKeys({"Enter"});
    ASSERT_TRUE(pane.waitForRow(4, anotherRow));
    pane.session.sendKeys({"n", "Enter"});
    ASSERT_EQ(pane.session.exitStatus(), 0);

    const std::string listing = pane.file(name);
    EXPECT_EQ(testing::splitLines(listing).size(), 1256u + 28u);
    EXPECT_EQ(listing, expectedListing(1));
}

// The listing goes into a pipe that takes a few bytes at a time, so the run is held
// up while it writes and the standby line can be seen on the screen without a race.
struct SlowListing {
    int reader = -1;
    std::string received;

    explicit SlowListing(const std::string& path) {
        if (::mkfifo(path.c_str(), 0644) != 0) return;
        reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (reader >= 0) ::fcntl(reader, F_SETPIPE_SZ, 4096);
    }
    ~SlowListing() {
        if (reader >= 0) ::close(reader);
    }
    SlowListing(const SlowListing&) = delete;
    SlowListing& operator=(const SlowListing&) = delete;

    /// Everything until the program closes its end; false when that does not happen.
    bool drain(std::chrono::milliseconds timeout = 20000ms) {
        char buffer[4096];
        return testing::waitUntil(
            [&] {
                pollfd waiting{reader, POLLIN, 0};
                ::poll(&waiting, 1, 50);
                const ssize_t got = ::read(reader, buffer, sizeof buffer);
                if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
                return got == 0;
            },
            timeout);
    }
};

TEST_F(ScreenSession, WholeDiscRunToItsEnd) {
    ProgramPane pane;
    ASSERT_TRUE(pane.session.started);
    SlowListing listing(pane.folder.file("Quad.Dat"));
    ASSERT_GE(listing.reader, 0);
    ASSERT_NO_FATAL_FAILURE(pane.answerUpToTheFileName("d"));
    pane.session.sendKeys({"Enter"});
    ASSERT_TRUE(pane.waitForRow(11, sectorsRow));
    pane.session.sendKeys({"1", "Enter", "Enter", "Enter", "Enter"});

    ASSERT_TRUE(pane.waitForRow(23, standbyRow)) << pane.session.capture();
    const std::vector<std::string> during = pane.rows();
    ASSERT_GE(during.size(), 23u);
    EXPECT_EQ(during[19], styleRow) << "the dialog stays up while the listing is written";
    EXPECT_EQ(during[20], "");
    EXPECT_EQ(during[21], "");
    EXPECT_EQ(pane.cursor(), "24 1") << "on the row under the standby line";

    ASSERT_TRUE(listing.drain());
    EXPECT_EQ(listing.received, expectedListing(1));

    ASSERT_TRUE(pane.waitForRow(4, anotherRow));
    EXPECT_EQ(pane.cursor(), "4 57");
    pane.session.sendText("yes");
    ASSERT_TRUE(pane.waitForRow(4, anotherRow + "   yes"));
    pane.session.sendKeys({"Enter"});
    ASSERT_TRUE(pane.waitForRow(4, anotherRow)) << "asked again on a cleared screen";
    EXPECT_EQ(pane.row(5), "");
    pane.session.sendKeys({"N", "Enter"});
    ASSERT_EQ(pane.session.exitStatus(), 0);

    const std::vector<std::string> after = pane.rows();
    ASSERT_GE(after.size(), 4u);
    EXPECT_EQ(after[3], anotherRow + "   N") << "the last screen stays in the terminal";
    EXPECT_TRUE(pane.waitForRow(5, "EXIT=0")) << "the shell carries on right under the last text";
    EXPECT_EQ(colourAt(paneColours(pane.session.capture(true)), 5, 1), terminalDefault);
    EXPECT_TRUE(pane.terminalRestored());
    EXPECT_EQ(pane.file(".stderr"), "");
}

TEST_F(ScreenSession, CtrlCAtAPromptBreaksAndWaitsForAKey) {
    ProgramPane pane;
    ASSERT_TRUE(pane.session.started);
    ASSERT_TRUE(pane.waitForDialog());
    pane.session.sendText("12");
    ASSERT_TRUE(pane.waitForRow(3, quadrantRow + "  12"));
    pane.session.sendKeys({"C-c"});

    ASSERT_TRUE(pane.waitForRow(4, keyPromptRow)) << pane.session.capture();
    EXPECT_EQ(pane.row(3), quadrantRow + "  12*Break*");
    ASSERT_TRUE(testing::waitUntil([&] { return pane.waitsForAKey(); }, dialogTimeout))
        << "not seen waiting for a key";
    EXPECT_FALSE(pane.session.exitStatus(0ms).has_value()) << "ended without waiting for a key";
    pane.session.sendKeys({"x"});
    ASSERT_EQ(pane.session.exitStatus(), 130);
    EXPECT_EQ(pane.row(4), keyPromptRow);
    EXPECT_TRUE(pane.waitForRow(5, "EXIT=130"));
    EXPECT_TRUE(pane.terminalRestored());
}

TEST_F(ScreenSession, FailureReportWaitsForAKey) {
    ProgramPane pane;
    ASSERT_TRUE(pane.session.started);
    ASSERT_NO_FATAL_FAILURE(pane.answerUpToTheFileName("d"));
    pane.session.sendKeys({"nodir/x.dat", "Enter"});

    ASSERT_TRUE(pane.waitForRow(13, keyPromptRow)) << pane.session.capture();
    const std::vector<std::string> report = pane.rows();
    ASSERT_GE(report.size(), 13u);
    EXPECT_EQ(report[8], fileNameRow + "  nodir/x.dat");
    EXPECT_EQ(report[9], "");
    EXPECT_EQ(report[10], testing::reportText(FatalError::PathNotFound, CodeLocation::DiscCreate));
    EXPECT_EQ(report[11], "");
    EXPECT_EQ(pane.session.capture().find("How many Sectors"), std::string::npos)
        << "no question after the failure";

    ASSERT_TRUE(testing::waitUntil([&] { return pane.waitsForAKey(); }, dialogTimeout))
        << "not seen waiting for a key";
    EXPECT_FALSE(pane.session.exitStatus(0ms).has_value()) << "ended without waiting for a key";
    pane.session.sendKeys({"Space"});
    ASSERT_EQ(pane.session.exitStatus(), 1);
    EXPECT_TRUE(pane.terminalRestored());
}

enum class Stage { TitlePause, Reply, KeyPromptPause, KeyPromptWait };

struct TerminateCase {
    const char* name;
    Stage stage;
};

void PrintTo(const TerminateCase& terminateCase, std::ostream* out) { *out << terminateCase.name; }

std::string terminateCaseName(const ::testing::TestParamInfo<TerminateCase>& info) { return info.param.name; }

class ScreenSessionSignal : public ::testing::TestWithParam<TerminateCase> {
  protected:
    void SetUp() override {
        if (!testing::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    }
};

// A terminate signal ends the program in order wherever it waits: no report of its
// own, no key prompt, the terminal given back.
TEST_P(ScreenSessionSignal, EndsAtOnceAndGivesTheTerminalBack) {
    const Stage stage = GetParam().stage;
    ProgramPane pane;
    ASSERT_TRUE(pane.session.started);
    if (stage == Stage::TitlePause) {
        ASSERT_TRUE(pane.waitForRow(20, titleRows[19], dialogTimeout));
    } else {
        ASSERT_TRUE(pane.waitForDialog());
        pane.session.sendText("42");
        ASSERT_TRUE(pane.waitForRow(3, quadrantRow + "  42"));
    }
    if (stage == Stage::KeyPromptPause || stage == Stage::KeyPromptWait) {
        pane.session.sendKeys({"C-c"});
        ASSERT_TRUE(pane.waitForRow(4, keyPromptRow));
    }
    const int pid = pane.programPid();
    ASSERT_GT(pid, 0);
    // The signal goes only once the program is seen in the stage's own wait, a pause
    // or the poll for a key, so that a slow run cannot make one stage of another.
    const bool pause = stage == Stage::TitlePause || stage == Stage::KeyPromptPause;
    ASSERT_TRUE(testing::waitUntil([&] {
        const long call = testing::systemCallOf(pid);
        return pause ? call == SYS_clock_nanosleep || call == SYS_nanosleep : call == SYS_ppoll;
    })) << "not seen "
        << (pause ? "in its pause" : "waiting for a key");
    ASSERT_EQ(::kill(pid, SIGTERM), 0);

    ASSERT_EQ(pane.session.exitStatus(), 143) << pane.session.capture();
    EXPECT_TRUE(pane.terminalRestored());
    EXPECT_EQ(pane.file(".stderr"), "");
    const std::string screen = pane.session.capture();
    if (stage == Stage::Reply) {
        EXPECT_EQ(screen.find(keyPromptRow), std::string::npos);
        EXPECT_EQ(screen.find("*Break*"), std::string::npos);
    }
    EXPECT_NE(screen.find("EXIT=143"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Stages, ScreenSessionSignal,
                         ::testing::Values(TerminateCase{"DuringTheTitlePause", Stage::TitlePause},
                                           TerminateCase{"AtAReply", Stage::Reply},
                                           TerminateCase{"DuringTheKeyPromptPause", Stage::KeyPromptPause},
                                           TerminateCase{"WhileTheKeyPromptWaits", Stage::KeyPromptWait}),
                         terminateCaseName);

TEST_F(ScreenSession, TooSmallTerminalIsRefusedUntouched) {
    ProgramPane pane(70, 20);
    ASSERT_TRUE(pane.session.started);
    ASSERT_EQ(pane.session.exitStatus(), 1);
    EXPECT_EQ(pane.file(".stderr"),
              "korvanth: the terminal must be at least 80 columns by 24 rows; this one is 70 by 20\n");
    EXPECT_TRUE(pane.terminalRestored());
    ASSERT_TRUE(pane.waitForRow(1, "EXIT=1")) << "nothing written before the shell's line";
    const std::vector<std::string> rows = pane.rows();
    for (std::size_t row = 1; row < rows.size(); ++row) EXPECT_EQ(rows[row], "") << "row " << row + 1;
}

// A terminal whose description cannot draw the screen: the program says why on
// standard error and works line by line, and the terminal's own echo shows each
// reply, once.
TEST_F(ScreenSession, UnusableTerminalTypeWorksLineByLine) {
    struct Case {
        std::string term;  // the environment entry; "TERM" alone unsets it
        std::string reason;
    };
    for (const Case& c :
         {Case{"TERM=dumb", "the terminal type \"dumb\" cannot move the cursor"},
          Case{"TERM=no-such-terminal", "the terminal type \"no-such-terminal\" is not known"},
          Case{"TERM", "TERM is not set, so the terminal's type is not known"}}) {
        SCOPED_TRACE(c.term);
        ProgramPane pane(80, 25, {c.term});
        ASSERT_TRUE(pane.session.started);
        const std::vector<std::pair<std::string, std::string>> dialog{
            {testing::quadrantPrompt, ""},   {testing::destinationPrompt, "d"}, {testing::fileNamePrompt, ""},
            {testing::sectorsPrompt, "1"},   {testing::lowestPrompt, ""},       {testing::highestPrompt, ""},
            {testing::printStylePrompt, ""}, {testing::anotherRunPrompt, "N"}};
        const auto lastText = [&] {
            std::vector<std::string> rows = pane.rows();
            while (!rows.empty() && rows.back().empty()) rows.pop_back();
            return rows;
        };
        for (const auto& [prompt, reply] : dialog) {
            ASSERT_TRUE(pane.session.waitFor(
                [&] {
                    const std::vector<std::string> rows = lastText();
                    return !rows.empty() && rows.back() == shownRow(prompt);
                },
                dialogTimeout))
                << pane.session.capture();
            if (reply.empty()) {
                pane.session.sendKeys({"Enter"});
                continue;
            }
            pane.session.sendText(reply);
            pane.session.sendKeys({"Enter"});
            // The reply stands after its prompt, and the line after it is the program's
            // next (or the shell's), not the reply again.
            const auto replyRow = [&](const std::vector<std::string>& rows) {
                return std::find(rows.begin(), rows.end(), prompt + reply);
            };
            ASSERT_TRUE(pane.session.waitFor([&] {
                const std::vector<std::string> rows = lastText();
                return replyRow(rows) != rows.end() && replyRow(rows) + 1 != rows.end();
            })) << pane.session.capture();
            const std::vector<std::string> rows = lastText();
            EXPECT_NE(*(replyRow(rows) + 1), reply) << pane.session.capture();
        }
        ASSERT_EQ(pane.session.exitStatus(dialogTimeout), 0) << pane.session.capture();
        EXPECT_EQ(pane.file(".stderr"), "korvanth: " + c.reason +
                                            ": working line by line instead; for the screen, set TERM to the "
                                            "terminal's type (TERM=xterm-256color, say)\n");
        EXPECT_EQ(pane.file("Quad.Dat"), expectedListing(1));
        EXPECT_TRUE(pane.terminalRestored());
    }
}

// A terminal made smaller than the screen while a question waits: the rows move up so
// that the question stays in sight, and come back when the terminal does.
TEST_F(ScreenSession, ShrinkingTheTerminalKeepsTheQuestionInSight) {
    ProgramPane pane;
    ASSERT_TRUE(pane.session.started);
    ASSERT_NO_FATAL_FAILURE(pane.answerUpToTheFileName("d"));
    pane.session.sendKeys({"Enter"});
    ASSERT_TRUE(pane.waitForRow(11, sectorsRow));
    pane.session.sendKeys({"1", "Enter"});
    ASSERT_TRUE(pane.waitForRow(13, lowestRow));
    pane.session.sendKeys({"Enter"});
    ASSERT_TRUE(pane.waitForRow(18, highestRow));

    pane.session.resize(80, 12);
    ASSERT_TRUE(pane.waitForRow(12, highestRow)) << pane.session.capture();
    EXPECT_EQ(pane.row(7), lowestRow) << "the rows above it move up with it";
    EXPECT_EQ(pane.cursor(), "12 " + std::to_string(testing::highestPrompt.size() + 1));
    pane.session.sendText("100");
    ASSERT_TRUE(pane.waitForRow(12, highestRow + "  100")) << pane.session.capture();

    pane.session.resize(80, 25);
    ASSERT_TRUE(pane.waitForRow(18, highestRow + "  100")) << pane.session.capture();
    EXPECT_EQ(pane.row(3), quadrantRow);
    EXPECT_EQ(pane.cursor(), "18 " + std::to_string(testing::highestPrompt.size() + 4));
    pane.session.sendKeys({"Enter"});
    ASSERT_TRUE(pane.waitForRow(20, styleRow));
    pane.session.sendKeys({"Enter"});
    ASSERT_TRUE(pane.waitForRow(4, anotherRow));
    pane.session.sendKeys({"N", "Enter"});
    ASSERT_EQ(pane.session.exitStatus(), 0);
    testing::ListingSettings settings = testing::discSettings(1);
    settings.highestValue = 100;
    testing::ListingRun listing;
    EXPECT_EQ(pane.file("Quad.Dat"), listing.produce(settings, 0x58E500));
}

// Whether the program waits for a device: blocked in the call itself, as before such
// waits could be ended, or polling the device together with the terminal (two
// descriptors, where a wait for a key polls one).
bool waitsForADevice(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long call = -1;
    std::string descriptors;
    std::string count;
    if (!(in >> call >> descriptors >> count)) return false;
    return call == SYS_write || call == SYS_openat || (call == SYS_ppoll && count == "0x2");
}

// On the screen Ctrl+C is a key, not a signal: typed while the program waits for a
// device (a FIFO without a reader, a printer that stopped reading), it ends the
// program as the interrupt signal would, and closing the terminal ends it too.
TEST_F(ScreenSession, CtrlCOrClosingThePaneEndsAWaitForADevice) {
    struct Case {
        const char* name;
        bool printer;
        bool lineByLine;  // on a terminal of no usable type, where Ctrl+C is a signal
        bool closePane;
    };
    for (const Case& c : {Case{"disc FIFO without a reader, Ctrl+C", false, false, false},
                          Case{"stalled printer, Ctrl+C", true, false, false},
                          Case{"stalled printer, pane closed", true, false, true},
                          Case{"line by line, disc FIFO without a reader, Ctrl+C", false, true, false},
                          Case{"line by line, stalled printer, pane closed", true, true, true}}) {
        SCOPED_TRACE(c.name);
        TempFolder devices;
        const std::string printer = devices.file("printer.fifo");
        ASSERT_EQ(::mkfifo(printer.c_str(), 0600), 0);
        std::optional<testing::StalledReader> reader;
        if (c.printer) reader.emplace(printer, 1000, devices.file("kept"));
        ProgramPane pane(80, 25,
                         {c.lineByLine ? "TERM=dumb" : "TERM=tmux-256color", "KORVANTH_PRINTER=" + printer});
        ASSERT_TRUE(pane.session.started);
        ASSERT_EQ(::mkfifo(pane.folder.file("lonely.dat").c_str(), 0600), 0);
        ASSERT_TRUE(pane.session.waitForText(quadrantRow, dialogTimeout)) << pane.session.capture();
        pane.session.sendKeys({"Enter"});
        ASSERT_TRUE(pane.session.waitForText(destinationRow));
        if (c.printer) {
            pane.session.sendKeys({"p", "Enter", "Enter", "Enter", "Enter"});
        } else {
            pane.session.sendKeys({"d", "Enter"});
            ASSERT_TRUE(pane.session.waitForText(fileNameRow));
            pane.session.sendText("lonely.dat");
            pane.session.sendKeys({"Enter"});
        }
        const int pid = pane.programPid();
        ASSERT_TRUE(testing::waitUntil(
            [&] { return (!c.printer || reader->hasStalled()) && waitsForADevice(pid); }, dialogTimeout))
            << pane.session.capture();
        if (c.closePane) {
            pane.session.tmux({"kill-server"});
            EXPECT_TRUE(testing::waitUntil([&] { return testing::hasEnded(pid); }, 10000ms)) << "left behind";
            continue;
        }
        pane.session.sendKeys({"C-c"});
        ASSERT_EQ(pane.session.exitStatus(10000ms), 130) << pane.session.capture();
        EXPECT_TRUE(pane.terminalRestored());
        EXPECT_EQ(pane.session.capture().find(keyPromptRow), std::string::npos) << "no report";
    }
}

}  // namespace
}  // namespace korvanth
