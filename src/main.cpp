// Korvanth: a star map generator for the game master of a paper star colonization
// or conquest game.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/fatal_error.h"
#include "control/command_line.h"
#include "control/program_driver.h"
#include "control/scripted_run.h"
#include "failure/fatal_report.h"
#include "platform/clock.h"
#include "platform/signals.h"
#include "platform/standard_descriptors.h"
#include "platform/terminal.h"

namespace {

constexpr int neededColumns = 80;
constexpr int neededRows = 24;

// The terminal is given back on every way out of main.
struct TerminalGuard {
    ~TerminalGuard() { korvanth::stopTerminal(); }
};

// --help and --version: a text on standard output, and a failure to write it said so.
int printAndExit(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::perror("korvanth: standard output");
        return korvanth::failureExitStatus;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing can be shown or reported without the standard descriptors.
    if (!korvanth::fillClosedStandardDescriptors()) return 1;
    const korvanth::CommandLineParse parsed = korvanth::parseCommandLine({argv + 1, argv + argc});
    if (!parsed.ok) {
        std::fprintf(stderr, "korvanth: %s (see korvanth --help)\n", parsed.error.c_str());
        return korvanth::refusedExitStatus;
    }
    if (parsed.line.help) return printAndExit(korvanth::usageText());
    if (parsed.line.version) return printAndExit("korvanth " KORVANTH_VERSION "\n");

    // A vanished printer pipe or a file-size limit is a failure the program reports,
    // not a reason to die silently.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    // Before the terminal starts, so that the terminal library keeps its hands off them.
    korvanth::installSignalHandlers();

    std::unique_ptr<korvanth::Program> program(new (std::nothrow) korvanth::Program);
    if (!program && parsed.line.scripted) {
        std::fprintf(stderr, "korvanth: %s\n",
                     std::string(korvanth::fatalErrorMessage(korvanth::FatalError::OutOfMemory)).c_str());
        return korvanth::failureExitStatus;
    }
    if (!program) {
        constexpr char report[] = "\r\nOut of memory\r\n";
        [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, report, sizeof report - 1);
        return 1;
    }

    const korvanth::CommandLine& line = parsed.line;
    if (line.scripted) return korvanth::runScripted(*program, line, korvanth::readTimeOfDay());

    korvanth::Console& console = program->console;
    if (korvanth::standardStreamsAreTerminals()) {
        korvanth::TerminalSize size = korvanth::terminalSize();
        if (size.columns < neededColumns || size.rows < neededRows) {
            std::fprintf(stderr,
                         "korvanth: the terminal must be at least %d columns by %d rows; "
                         "this one is %d by %d\n",
                         neededColumns, neededRows, size.columns, size.rows);
            return 1;
        }
        std::string reason;
        if (korvanth::startTerminal(reason)) {
            console.mode = korvanth::ConsoleMode::Screen;
            console.onTerminal = true;
        }
    }
    TerminalGuard guard;
    return korvanth::runProgram(*program, line.seed.value_or(korvanth::readTimeOfDay()));
}
