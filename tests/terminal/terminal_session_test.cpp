// The terminal layer on a real terminal: the probe program runs in a private tmux
// pane, keys are typed into it and the pane's text and colours are read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pane_colours.h"
#include "support/temp_folder.h"
#include "support/tmux_session.h"

namespace korvanth::testing {
namespace {

// Checks what the probe logs, draws and leaves behind in a tmux pane. Each test makes a
// TempFolder, whose files keep the key log and the terminal modes from before and after, and then
// a TmuxSession running the line from probeCommand. Tests that type first wait for "Keys read: 0",
// which shows the probe has drawn its screen. Those that compare the modes wait for the exit
// status first, as it is written only once the whole shell line has finished.
std::vector<std::string> fileLines(const std::string& name) { return splitLines(readWholeFile(name)); }

// The probe between two snapshots of the pane's terminal modes; the shell's line
// after it shows where the shell carries on.
std::string probeCommand(const TempFolder& folder, const std::string& term,
                         const std::string& redirection = "") {
    Launch probe;
    probe.command = {TERMINAL_PROBE, folder.file("keys")};
    probe.environment = {term.empty() ? std::string("TERM") : "TERM=" + term};  // "": TERM unset
    // The probe's status is saved at once, because the second stty would replace $?. The closing
    // exit passes it on to the session's status file. The redirection applies to the probe alone,
    // so both stty calls still read the pane's modes.
    return "stty -g > " + shellQuoted(folder.file("before")) + "; " + shellCommand(probe) + redirection +
           "; status=$?; stty -g > " + shellQuoted(folder.file("after")) +
           "; echo EXIT=$status; exit $status";
}

// The parameter is the TERM value the probe runs under.
class TerminalSession : public ::testing::TestWithParam<const char*> {
  protected:
    // A skip in SetUp keeps the test body from running, so the tests need no check of their own.
    void SetUp() override {
        if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    }
};

// tmuxKey is a key name for send-keys; decoded is the whole line the probe logs for it, so a space
// gives "Character" and two blanks.
struct KeyCase {
    const char* tmuxKey;
    const char* decoded;
};

// Each key goes out on its own and is logged before the next, so an Esc is never
// typed together with the following key.
constexpr KeyCase keyCases[] = {
    {"Left", "Left"},         {"Right", "Right"},       {"Home", "Home"},      {"End", "End"},
    {"C-Left", "CtrlLeft"},   {"C-Right", "CtrlRight"}, {"C-End", "CtrlEnd"},  {"IC", "Insert"},
    {"DC", "Delete"},         {"BSpace", "Backspace"},  {"C-h", "Backspace"},  {"Escape", "Escape"},
    {"Tab", "Tab"},           {"Enter", "Enter"},       {"C-j", "Enter"},      {"a", "Character a"},
    {"Space", "Character  "}, {"~", "Character ~"},     {"F1", "FunctionKey"}, {"F12", "FunctionKey"},
    {"Up", "Refused"},        {"Down", "Refused"},      {"PPage", "Refused"},  {"NPage", "Refused"},
    {"M-x", "Refused"},       {"C-a", "Refused"},       {"C-z", "Refused"},    {"Left", "Left"},
    {"C-c", "CtrlC"},
};

TEST_P(TerminalSession, DecodesEveryEditingKeyAndResize) {
    TempFolder folder;
    TmuxSession session(probeCommand(folder, GetParam()));
    ASSERT_TRUE(session.started);
    ASSERT_TRUE(session.waitForText("Keys read: 0"));

    std::size_t sent = 0;
    // Reads sent by reference, so the one condition serves every step: the log must hold exactly
    // as many lines as events sent so far.
    auto logged = [&] { return fileLines(folder.file("keys")).size() == sent; };
    for (const KeyCase& key : keyCases) {
        // Ctrl+C ends the probe, so it is the last case and the resize has to come just before it.
        if (std::string(key.decoded) == "CtrlC") {
            session.resize(90, 30);
            // The probe logs a resize as a key, so it counts as one line too.
            ++sent;
            ASSERT_TRUE(session.waitFor(logged)) << "no key logged after resizing";
        }
        session.sendKeys({key.tmuxKey});
        ++sent;
        ASSERT_TRUE(session.waitFor(logged)) << "no key logged after " << key.tmuxKey;
    }

    // The 29 keys and the one resize make 30 lines, compared in order.
    std::vector<std::string> expected;
    for (const KeyCase& key : keyCases) {
        if (std::string(key.decoded) == "CtrlC") expected.push_back("Resize");
        expected.push_back(key.decoded);
    }
    EXPECT_EQ(fileLines(folder.file("keys")), expected);
    EXPECT_EQ(session.exitStatus(), 0);
}

TEST_P(TerminalSession, DrawsTextColoursBorderAndCursor) {
    TempFolder folder;
    // Larger than the 80 by 25 screen, which leaves columns 81 to 90 and rows 26 to 30 for the
    // border.
    TmuxSession session(probeCommand(folder, GetParam()), 90, 30);
    ASSERT_TRUE(session.started);
    ASSERT_TRUE(session.waitForText("Keys read: 0"));

    std::vector<std::string> lines = session.rows();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("Plain in default colours", 0), 0u);
    EXPECT_EQ(lines[2].rfind("Black on grey", 0), 0u);

    auto colours = paneColours(session.capture(true));
    const PaneColour terminalDefault{-1, -1};
    const PaneColour blackOnGrey{0, 7};
    EXPECT_EQ(colourAt(colours, 1, 1), terminalDefault);
    EXPECT_EQ(colourAt(colours, 3, 1), blackOnGrey);
    // The text on row 4 ends long before column 80, so this checks the blanks the probe filled the
    // row with.
    EXPECT_EQ(colourAt(colours, 4, 80), blackOnGrey);
    EXPECT_EQ(colourAt(colours, 25, 80), terminalDefault) << "the last row of the screen";
    // Only the background is compared for the border, which the probe sets to colour 7.
    EXPECT_EQ(colourAt(colours, 1, 81).background, 7) << "the border right of the screen";
    EXPECT_EQ(colourAt(colours, 26, 1).background, 7) << "the border below the screen";
    EXPECT_EQ(colourAt(colours, 30, 90).background, 7) << "the border's far corner";

    // tmux counts from 0, so this is row 4, column 13: just after the digit of "Keys read: 0".
    EXPECT_EQ(session.query("#{cursor_y} #{cursor_x}"), "3 12");
    session.sendKeys({"C-c"});
    EXPECT_EQ(session.exitStatus(), 0);
}

TEST_P(TerminalSession, GivesTheTerminalBackWithTheLastScreenVisible) {
    TempFolder folder;
    TmuxSession session(probeCommand(folder, GetParam()));
    ASSERT_TRUE(session.started);
    ASSERT_TRUE(session.waitForText("Keys read: 0"));
    session.sendKeys({"C-c"});
    ASSERT_EQ(session.exitStatus(), 0);

    // Without this, two empty files would pass the comparison below.
    EXPECT_FALSE(readWholeFile(folder.file("before")).empty());
    EXPECT_EQ(readWholeFile(folder.file("after")), readWholeFile(folder.file("before")));
    std::vector<std::string> lines = session.rows();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0].rfind("Plain in default colours", 0), 0u);
    EXPECT_EQ(lines[2].rfind("Black on grey", 0), 0u);
    // Still 0, because Ctrl+C leaves the loop before the new count is drawn.
    EXPECT_EQ(lines[3].rfind("Keys read: 0", 0), 0u);
    EXPECT_EQ(lines[4].rfind("Probe ended", 0), 0u);
    EXPECT_EQ(lines[5], "EXIT=0") << "the shell carries on right under the last text";
}

TEST_P(TerminalSession, EndsInputWhenTheKeyboardIsGone) {
    TempFolder folder;
    // Only standard input is replaced; the probe's output still goes to the pane, so its last
    // screen can be checked.
    TmuxSession session(probeCommand(folder, GetParam(), " < /dev/null"));
    ASSERT_TRUE(session.started);
    ASSERT_EQ(session.exitStatus(), 0);
    EXPECT_EQ(fileLines(folder.file("keys")), std::vector<std::string>{"EndOfInput"});
    EXPECT_EQ(readWholeFile(folder.file("after")), readWholeFile(folder.file("before")));
    EXPECT_TRUE(session.waitForText("Probe ended"));
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalSession, ::testing::Values("screen", "tmux-256color"));

TEST(TerminalWithoutColours, DrawsPlainText) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    TempFolder folder;
    TmuxSession session(probeCommand(folder, "vt100"));
    ASSERT_TRUE(session.started);
    ASSERT_TRUE(session.waitForText("Keys read: 0"));
    auto colours = paneColours(session.capture(true));
    // The probe asks for black on grey in both of these cells, whatever the terminal type.
    EXPECT_EQ(colourAt(colours, 3, 1), PaneColour{});
    EXPECT_EQ(colourAt(colours, 4, 1), PaneColour{});
    session.sendKeys({"C-c"});
    EXPECT_EQ(session.exitStatus(), 0);
}

// The reason is matched exactly, after the "refused: " the probe puts before it.
struct RefusedCase {
    const char* term;
    const char* reason;
};

class RefusedTerminal : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTerminal, IsLeftUntouched) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    TempFolder folder;
    TmuxSession session(probeCommand(folder, GetParam().term));
    ASSERT_TRUE(session.started);
    // 3 is the probe's status when startTerminal refuses; it then ends without reading a key.
    ASSERT_EQ(session.exitStatus(), 3);
    EXPECT_EQ(readWholeFile(folder.file("keys")), std::string("refused: ") + GetParam().reason + "\n");
    EXPECT_EQ(readWholeFile(folder.file("after")), readWholeFile(folder.file("before")));
    std::vector<std::string> lines = session.rows();
    ASSERT_FALSE(lines.empty());
    // The pane starts empty, so the shell's line is on the first row only if nothing moved the
    // cursor down before it.
    EXPECT_EQ(lines[0], "EXIT=3") << "nothing was written to the terminal before the shell's line";
}

// The empty term makes probeCommand unset TERM rather than set it to an empty value.
INSTANTIATE_TEST_SUITE_P(
    Terminals, RefusedTerminal,
    ::testing::Values(RefusedCase{"dumb", "the terminal type \"dumb\" cannot move the cursor"},
                      RefusedCase{"no-such-terminal", "the terminal type \"no-such-terminal\" is not known"},
                      RefusedCase{"", "TERM is not set, so the terminal's type is not known"}));

}  // namespace
}  // namespace korvanth::testing
