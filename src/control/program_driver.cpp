#include "control/program_driver.h"

#include <array>
#include <new>
#include <string_view>

#include "control/console_prompt.h"
#include "control/quadrant_run.h"
#include "control/settings_dialog.h"
#include "failure/fatal_report.h"
#include "output/console_print.h"
#include "platform/signals.h"

namespace korvanth {

namespace {

constexpr std::array<std::string_view, 20> titleLines{
    "",
    "",
    "",
    "                  Korvanth Version 3.2",
    "",
    "",
    "                           Released August 10, 1993 CE",
    "",
    "",
    "     Originally created for use with Star Colonization/Conquest class games",
    "",
    "  There is a limit of nine (9) Sectors per Quadrant, be warned each",
    "  Sector requires twenty (20) pages to print.   Each Sector can have",
    "  planetary systems with one to three habital systems each, and is 1024 hexs",
    "  in size (based on a 32x32 Hex map.)",
    "",
    "  By connecting maps an unlimited sized universe can be created.  This TORMEX",
    "  program was written to assist the GM in creating their Universe, reducing",
    "  Die-Roles requirements.  Life-Forms, Artifacts, and other details are",
    "  still left up to the GM.",
};

constexpr std::string_view anotherRunPrompt = "       Do you want to create another Quadrent/Sector?   ";

constexpr int black = 0;
constexpr int lightGrey = 7;
constexpr float titlePauseSteps = 50000;
constexpr int titlePauseMilliseconds = 2000;

// On a screen the title stays about two seconds, whatever is typed. On plain streams
// nobody sees it, and the run goes straight on.
void titlePause(Program& program) {
    if (program.console.mode == ConsoleMode::Stream) return;
    volatile float step = 1;
    while (step <= titlePauseSteps) step = step + 1;
    if (program.devices.pause(titlePauseMilliseconds)) endIfSignalled();
}

void startUp(Program& program, TimeOfDay seedTime) {
    clearScreen(program.console);
    program.run = RunState{};
    seedFromTimeOfDay(program.random, seedTime);
}

void showTitleScreen(Program& program) {
    writeConsoleLines(program.console, titleLines);
    titlePause(program);
    setColours(program.console, black, lightGrey, lightGrey);
}

void runOnce(Program& program) {
    askSettings(program.console, program.run.settings, program.channel);
    runQuadrant(program.run, program.random, program.channel, program.console);
    program.run = RunState{};
}

bool askForAnotherRun(Program& program) {
    while (true) {
        clearScreen(program.console);
        for (int line = 0; line < 3; ++line) writeConsoleLine(program.console, "");
        std::string reply = askText(program.console, anotherRunPrompt);
        if (reply == "Y" || reply == "y") return true;
        if (reply == "N" || reply == "n") return false;
    }
}

// After a failure or a signal the channel is closed here, with whatever was written
// kept; the quadrant run closes it in order. After a failure the report shows first,
// as the close may wait for the printer's spooler.
int endProgramAfterFailure(Program& program, const FatalFailure& failure) {
    // A signal that stops the report on a stalled console ends the program there.
    try {
        reportFatalError(program.console, failure);
    } catch (const Interruption& interruption) {
        closeChannelAfterFailure(program.channel);
        return signalExitStatus(interruption);
    }
    closeChannelAfterFailure(program.channel);
    return endAfterFailure(program.console, failure);
}

}  // namespace

int runProgram(Program& program, TimeOfDay seedTime) {
    try {
        startUp(program, seedTime);
        showTitleScreen(program);
        do {
            runOnce(program);
        } while (askForAnotherRun(program));
        return 0;
    } catch (const FatalFailure& failure) {
        return endProgramAfterFailure(program, failure);
    } catch (const std::bad_alloc&) {
        return endProgramAfterFailure(program, outOfMemoryFailure);
    } catch (const Interruption& interruption) {
        closeChannelAfterFailure(program.channel);
        return signalExitStatus(interruption);
    }
}

}  // namespace korvanth
