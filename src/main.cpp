// Korvanth: a star map generator for the game master of a paper star colonization
// or conquest game.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "common/fatal_error.h"
#include "common/option_table.h"
#include "control/command_line.h"
#include "control/program_driver.h"
#include "control/scripted_run.h"
#include "failure/fatal_report.h"
#include "failure/memory_reserve.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/printer_device.h"
#include "platform/signals.h"
#include "platform/standard_descriptors.h"
#include "terminal/terminal.h"

namespace {

using namespace korvanth;

constexpr int neededColumns = 80;
constexpr int neededRows = 24;

// The terminal is given back on every way out of main.
struct TerminalGuard {
    ~TerminalGuard() { stopTerminal(); }
};

// The machine the program runs on: its terminal, its clock's pauses, and the printer
// its environment and devices point to.
struct MachineDevices final : Devices {
    Key readKey() override { return readTerminalKey(); }
    void beep() override { terminalBeep(); }
    void draw(const ScreenModel& screen) override { drawScreen(screen); }
    void discardWaitingKeys() override { discardTerminalInput(); }
    bool pause(int milliseconds) override { return sleepFor(milliseconds); }
    PrinterPlace printerPlace() override { return findPrinter(); }
};

// --help and --version: a text on standard output, and a failure to write it said so.
int printAndExit(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::perror("korvanth: standard output");
        return failureExitStatus;
    }
    return 0;
}

// Everything after the standard descriptors and the memory reserve are in place.
int runMain(const std::vector<std::string>& arguments, const ClosedAtStart& start) {
    const CommandLineParse parsed = parseCommandLine(arguments);
    if (!parsed.ok) {
        std::fputs(refusedCommandLine("korvanth", parsed.error).c_str(), stderr);
        return refusedExitStatus;
    }
    if (parsed.line.help) return printAndExit(usageText());
    if (parsed.line.version) return printAndExit("korvanth " KORVANTH_VERSION "\n");

    // A vanished printer pipe or a file-size limit is a failure the program reports,
    // not a reason to die silently.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    // Before the terminal starts, so that the terminal library keeps its hands off them.
    installSignalHandlers();

    MachineDevices devices;
    std::unique_ptr<Program> program(new (std::nothrow) Program{devices});
    if (!program && parsed.line.scripted) {
        reportFatalErrorOnStandardError(outOfMemoryFailure);
        return failureExitStatus;
    }
    if (!program) {
        constexpr char report[] = "\r\nOut of memory\r\n";
        [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, report, sizeof report - 1);
        return 1;
    }

    const CommandLine& line = parsed.line;
    if (line.scripted) return runScripted(*program, line, readTimeOfDay(), start.closed[STDOUT_FILENO]);

    Console& console = program->console;
    // Given back on every way out, a start of the terminal that fails halfway included.
    TerminalGuard guard;
    if (standardStreamsAreTerminals()) {
        TerminalSize size = terminalSize();
        if (size.columns < neededColumns || size.rows < neededRows) {
            std::fprintf(stderr,
                         "korvanth: the terminal must be at least %d columns by %d rows; "
                         "this one is %d by %d\n",
                         neededColumns, neededRows, size.columns, size.rows);
            return 1;
        }
        std::string reason;
        if (startTerminal(reason)) {
            console.mode = ConsoleMode::Screen;
        } else {
            // Line by line, as on a pipe, except that the terminal shows what is typed.
            console.terminalEchoes = true;
            std::fprintf(stderr,
                         "korvanth: %s: working line by line instead; for the screen, set TERM to the "
                         "terminal's type (TERM=xterm-256color, say)\n",
                         reason.c_str());
        }
    }
    // Replies typed on a terminal line by line: a wait for a device ends if it hangs up.
    if (console.mode == ConsoleMode::Stream && isatty(STDIN_FILENO) == 1)
        watchTerminal(STDIN_FILENO, nullptr);
    return runProgram(*program, line.seed.value_or(readTimeOfDay()));
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing can be shown or reported without the standard descriptors.
    const std::optional<ClosedAtStart> start = fillClosedStandardDescriptors();
    if (!start) return 1;
    // Running out of memory before the command line is read, or outside a run, is said
    // on standard error: it is not known yet, or no longer, whether a screen shows it.
    if (!holdMemoryReserve()) {
        reportFatalErrorOnStandardError(outOfMemoryFailure);
        return failureExitStatus;
    }
    try {
        return runMain({argv + 1, argv + argc}, *start);
    } catch (const std::bad_alloc&) {
        reportFatalErrorOnStandardError(outOfMemoryFailure);
        return failureExitStatus;
    }
}
