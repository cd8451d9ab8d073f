// The bash completion of both programs (completion/korvanth.bash) in a real bash: its
// function called as bash's programmable completion calls it, for options, their
// values and file names, and once through Tab in an interactive bash in a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/process_launcher.h"
#include "support/tmux_session.h"

namespace korvanth {
namespace {

using testing::Launch;
using testing::TempFolder;

// The built programs' folder first on the PATH, so that completion reads their --help.
std::string pathWithPrograms() {
    const char* path = std::getenv("PATH");
    return std::filesystem::path(KORVANTH_BINARY).parent_path().string() + ":" +
           (path != nullptr ? path : "");
}

// A folder with two files and a folder to complete.
void fillFolder(const TempFolder& folder) {
    std::ofstream(folder.file("quad.dat")) << "x";
    std::ofstream(folder.file("quad.txt")) << "x";
    std::filesystem::create_directory(folder.path / "maps");
}

// The replies, sorted and joined by blanks, of the completion of the last of `words`.
std::string completed(const TempFolder& folder, const std::vector<std::string>& words) {
    const std::string script =
        "source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); COMP_LINE=\"$*\"; "
        "COMP_POINT=${#COMP_LINE}; _korvanth_complete; ((${#COMPREPLY[@]})) && printf '%s\\n' "
        "\"${COMPREPLY[@]}\"; exit 0";
    Launch launch;
    launch.command = {"bash", "--norc", "--noprofile", "-c", script, "bash", KORVANTH_COMPLETION};
    launch.command.insert(launch.command.end(), words.begin(), words.end());
    launch.folder = folder.path;
    launch.environment = {"PATH=" + pathWithPrograms()};
    const testing::RunResult result = testing::run(launch);
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    std::vector<std::string> replies;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) replies.push_back(line);
    std::sort(replies.begin(), replies.end());
    std::string joined;
    for (const std::string& reply : replies) joined += (joined.empty() ? "" : " ") + reply;
    return joined;
}

struct CompletionCase {
    std::vector<std::string> words;  // as bash splits the line, the word being completed last
    std::string replies;
};

const std::string korvanthOptions =
    "--help --highest --lowest --output --printer --quadrant --quiet --sectors --seed --style --version";

const CompletionCase completionCases[] = {
    {{"korvanth", "--st"}, "--style"},
    {{"korvanth", "--q"}, "--quadrant --quiet"},
    {{"korvanth", ""}, korvanthOptions},
    {{"korvanth", "--style", ""}, "P S"},
    {{"korvanth", "--style", "=", ""}, "P S"},
    {{"korvanth", "--sty", "S"}, "S"},
    {{"korvanth", "--output", ""}, "maps quad.dat quad.txt"},
    {{"korvanth", "--out", "quad.d"}, "quad.dat"},
    {{"korvanth", "--output", "=", "quad.t"}, "quad.txt"},
    // A number or a time is typed: nothing is offered.
    {{"korvanth", "--sectors", ""}, ""},
    {{"korvanth", "--seed", ""}, ""},
    {{"korvanth", "--printer", ""}, korvanthOptions},
    {{"korvanth-map", "--lab"}, "--labels"},
    {{"korvanth-map", "--labels", ""}, "both ccrr numbers"},
    {{"korvanth-map", "--numbering", "c"}, "columns"},
    {{"korvanth-map", "--numbering", "=", ""}, "columns rows"},
    {{"korvanth-map", "-o", ""}, "maps"},
    {{"korvanth-map", "--output", "m"}, "maps"},
    {{"korvanth-map", ""}, "maps quad.dat quad.txt"},
    {{"korvanth-map", "--csv", "quad"}, "quad.dat quad.txt"},
    {{"korvanth-map", "-q", "quad.t"}, "quad.txt"},
    {{"korvanth-map", "--", "--"}, ""},
    {{"korvanth-map", "--", "q"}, "quad.dat quad.txt"},
    {{"korvanth-map", "--c"}, "--campaign --csv"},
    {{"korvanth-map", "--campaign", "quad"}, "quad.dat quad.txt"},
};

TEST(Completion, CompletesOptionsValuesAndFiles) {
    TempFolder folder;
    fillFolder(folder);
    for (const CompletionCase& c : completionCases) {
        std::string line;
        for (const std::string& word : c.words) line += "[" + word + "]";
        EXPECT_EQ(completed(folder, c.words), c.replies) << line;
    }
}

// Whether the pane's first row is `line` and the cursor stands at its end (the pane's
// text is read without its trailing blanks).
bool firstRowIs(const testing::TmuxSession& session, const std::string& line) {
    const std::vector<std::string> rows = session.rows();
    const std::string shown = line.substr(0, line.find_last_not_of(' ') + 1);
    return !rows.empty() && rows[0] == shown &&
           session.query("#{cursor_y} #{cursor_x}") == "0 " + std::to_string(line.size());
}

// Tab in an interactive bash: the completion is registered for the program's name and
// bash puts the one reply in the line, or lists the several.
TEST(Completion, TabCompletesInAnInteractiveBash) {
    if (!testing::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    TempFolder folder;
    fillFolder(folder);
    testing::TmuxSession session("cd " + testing::shellQuoted(folder.path.string()) +
                                 " && env PATH=" + testing::shellQuoted(pathWithPrograms()) +
                                 " INPUTRC=/dev/null PS1='$ ' TERM=tmux-256color bash --norc --noprofile -i");
    ASSERT_TRUE(session.started);
    ASSERT_TRUE(session.waitForText("$"));
    session.sendText(std::string("source ") + testing::shellQuoted(KORVANTH_COMPLETION) + "; clear\n");
    ASSERT_TRUE(session.waitFor([&] { return firstRowIs(session, "$ "); })) << session.capture();

    session.sendText("korvanth --sty");
    session.sendKeys({"Tab"});
    ASSERT_TRUE(session.waitFor([&] { return firstRowIs(session, "$ korvanth --style "); }))
        << session.capture();
    session.sendText("S --outp");
    session.sendKeys({"Tab"});
    ASSERT_TRUE(session.waitFor([&] { return firstRowIs(session, "$ korvanth --style S --output "); }))
        << session.capture();
    session.sendText("quad.d");
    session.sendKeys({"Tab"});
    ASSERT_TRUE(session.waitFor([&] {
        return firstRowIs(session, "$ korvanth --style S --output quad.dat ");
    })) << session.capture();

    session.sendKeys({"C-u"});
    session.sendText("korvanth-map --labels ");
    session.sendKeys({"Tab", "Tab"});
    ASSERT_TRUE(session.waitFor([&] {
        const std::vector<std::string> rows = session.rows();
        return std::find(rows.begin(), rows.end(), "both     ccrr     numbers") != rows.end();
    })) << session.capture();
}

}  // namespace
}  // namespace korvanth
