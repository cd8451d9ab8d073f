// What the page calls: one quadrant from the form's answers and a seed, settled by the
// rules a scripted run applies, and the map exports of its listing. The engine writes
// the listing through its output channel exactly as the terminal program does, into
// Emscripten's in-memory file system (WasmFS), and the bytes are read back from there.
#include <emscripten/emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <optional>
#include <string>

#include "common/fatal_error.h"
#include "common/float_text.h"
#include "common/run_state.h"
#include "control/command_line.h"
#include "control/quadrant_run.h"
#include "control/reply_rules.h"
#include "control/scripted_run.h"
#include "generation/random_source.h"
#include "map/data_export.h"
#include "map/html_writer.h"
#include "map/listing_parser.h"
#include "map/svg_writer.h"
#include "output/output_channel.h"
#include "platform/console.h"
#include "platform/descriptor_io.h"
#include "platform/devices.h"

namespace korvanth {
namespace {

constexpr const char* printerFileName = "/printer.dat";

// A page has no terminal and no pause to wait through; its printer is a file of the
// in-memory file system.
struct PageDevices final : Devices {
    Key readKey() override { return {KeyKind::EndOfInput, 0}; }
    void beep() override {}
    void draw(const ScreenModel&) override {}
    void discardWaitingKeys() override {}
    bool pause(int) override { return false; }
    PrinterPlace printerPlace() override { return {PrinterPlace::Kind::Device, printerFileName}; }
};

PageDevices devices;

// The notes of the last quadrant, its listing, the quadrant read back from that listing,
// and the answer of the last call: the listing itself, or a text of its own.
std::string notes;
std::string listing;
std::string answer;
const std::string* answered = &answer;
ListingParse parsed;
float numberValue = 0;

// What korvanthGenerate returns: the listing, or which answer was refused, or a failure.
enum GenerateStatus {
    Generated,
    SeedRefused,
    QuadrantRefused,
    SectorsRefused,
    LowestRefused,
    HighestRefused,
    StyleRefused,
    RunFailed,
};

// The file's bytes, read in one piece into room made for them.
void readBack(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    struct stat status {};
    if (::fstat(fd, &status) == 0) bytes.reserve(static_cast<std::size_t>(status.st_size));
    readToEnd(fd, bytes);
    ::close(fd);
}

bool isBlank(const char* typed) {
    return std::string_view(typed).find_first_not_of(' ') == std::string_view::npos;
}

// An answer left blank is not given, as Enter alone takes the dialog's default. One
// the number rules refuse has the dialog's words for the answer.
bool takeNumber(const char* typed, std::optional<NumberOption>& into) {
    if (isBlank(typed)) return true;
    const NumberReply reply = parseNumberReply(typed);
    if (reply.outcome == NumberReply::Outcome::Value) {
        into = NumberOption{typed, reply.value};
        return true;
    }
    answer =
        reply.outcome == NumberReply::Outcome::Overflow ? "Overflow\nRedo from start" : "Redo from start";
    return false;
}

bool takeText(const char* typed, std::optional<std::string>& into) {
    if (isBlank(typed)) return true;
    std::optional<std::string> reply = parseTextReply(typed);
    if (!reply) {
        answer = "Redo from start";
        return false;
    }
    into = *reply;
    return true;
}

GenerateStatus settle(CommandLine& line, const char* seed, const char* quadrant, int printer,
                      const char* sectors, const char* lowest, const char* highest, const char* style) {
    line.scripted = true;
    line.seed = parseTimeOfDay(seed);
    if (!line.seed) {
        answer = "the seed is a time of day HH:MM:SS or HH:MM:SS.hh";
        return SeedRefused;
    }
    if (!takeNumber(quadrant, line.quadrant)) return QuadrantRefused;
    line.printer = printer != 0;
    if (!takeNumber(sectors, line.sectors)) return SectorsRefused;
    if (!takeNumber(lowest, line.lowest)) return LowestRefused;
    if (!takeNumber(highest, line.highest)) return HighestRefused;
    if (!takeText(style, line.style)) return StyleRefused;
    return Generated;
}

void forgetListing() {
    notes.clear();
    listing.clear();
    parsed = ListingParse{};
}

// The state of the one run, kept here so that a failure caught in korvanthGenerate can
// still close what the run opened.
struct PageRun {
    RunState run;
    RandomSource random;
    OutputChannel channel{devices};
    Console console{devices};
};
std::optional<PageRun> current;
std::string writtenFile;

// The entry points are the only functions that catch the engine's failures (see
// CMakeLists.txt), so that the many calls of a run stay plain calls: the work is done in
// functions of its own that are never inlined into them.
__attribute__((noinline)) GenerateStatus generateQuadrant(const char* seed, const char* quadrant, int printer,
                                                          const char* sectors, const char* lowest,
                                                          const char* highest, const char* style) {
    forgetListing();
    CommandLine line;
    if (const GenerateStatus refused = settle(line, seed, quadrant, printer, sectors, lowest, highest, style);
        refused != Generated) {
        return refused;
    }
    const ScriptedAnswers answers = scriptedAnswers(line);
    for (const std::string& note : answers.notes) notes += note + "\n";
    writtenFile = line.printer ? printerFileName : answers.fileName;
    // A printer file collects every run, as paper does: each quadrant starts a new one.
    ::unlink(printerFileName);

    PageRun& page = current.emplace();
    page.run.settings = answers.settings;
    seedFromTimeOfDay(page.random, *line.seed);
    page.console.outFd = -1;  // the standby line has no screen to go to
    openChannel(page.channel, answers.destination, answers.fileName);
    runQuadrant(page.run, page.random, page.channel, page.console);
    readBack(writtenFile, listing);
    // Each run writes a new file: this Emscripten's WasmFS cannot cut a file to length
    // (its ftruncate does nothing), and a new file has nothing to cut.
    ::unlink(writtenFile.c_str());
    answered = &listing;
    return Generated;
}

// What a failed run holds goes, unwritten: memory may be what ran out.
__attribute__((noinline)) void releaseRun() {
    forgetListing();
    if (!current) return;
    dropHeldBackText(current->channel);
    closeChannel(current->channel);
    current.reset();
}

__attribute__((noinline)) int readListing() {
    parsed = parseListing(listing);
    if (!parsed.ok) {
        answer = "line " + std::to_string(parsed.error.lineNumber) + ": " + parsed.error.message;
        return 1;
    }
    answer = std::to_string(parsed.map.sectors.size());
    return 0;
}

__attribute__((noinline)) int exportListing(int kind, int sectorIndex) {
    if (!parsed.ok) return 1;
    const QuadrantMap& map = parsed.map;
    answer.clear();
    switch (kind) {
        case 0:
            appendQuadrantCsv(answer, map, HexNumbering::Rows);
            return 0;
        case 1:
            appendQuadrantJson(answer, map, HexNumbering::Rows);
            return 0;
        case 2:
            if (sectorIndex < 0 || static_cast<std::size_t>(sectorIndex) >= map.sectors.size()) return 1;
            appendSectorSvg(answer, map, map.sectors[static_cast<std::size_t>(sectorIndex)],
                            DrawingOptions{});
            return 0;
        case 3: {
            const DrawingOptions looks;
            answer = indexHtml(map, looks, drawQuadrant(map, looks));
            return 0;
        }
        default:
            return 1;
    }
}

int outOfMemory() {
    answer.clear();
    answer.shrink_to_fit();
    answer = fatalErrorMessage(FatalError::OutOfMemory);
    return 1;
}

}  // namespace
}  // namespace korvanth

using namespace korvanth;

extern "C" {

/// One quadrant as `korvanth --seed SEED` writes it with these answers (blank: not
/// given): the disc listing, or with `printer` the printer's. The status is a
/// GenerateStatus; the answer is the listing, or the words for what was refused or
/// failed. The notes say which answers the rules changed, one line each.
EMSCRIPTEN_KEEPALIVE int korvanthGenerate(const char* seed, const char* quadrant, int printer,
                                          const char* sectors, const char* lowest, const char* highest,
                                          const char* style) {
    answered = &answer;
    std::optional<FatalError> failure;
    try {
        return generateQuadrant(seed, quadrant, printer, sectors, lowest, highest, style);
    } catch (const FatalFailure& fatal) {
        failure = fatal.error;
    } catch (const std::bad_alloc&) {
        failure = FatalError::OutOfMemory;
    }
    try {
        releaseRun();
    } catch (...) {
        current.reset();  // the run ends whatever its close says
    }
    ::unlink(writtenFile.c_str());
    answer = fatalErrorMessage(*failure);
    return RunFailed;
}

/// The notes of the last quadrant, as a scripted run writes them on standard error.
EMSCRIPTEN_KEEPALIVE const char* korvanthNotes() { return notes.c_str(); }

/// A reply as the dialog's number rules read it: 0 a value (korvanthNumberValue gives
/// it, and the answer is its shortest text), 1 refused, 2 overflow.
EMSCRIPTEN_KEEPALIVE int korvanthNumberReply(const char* reply) {
    answered = &answer;
    const NumberReply number = parseNumberReply(reply);
    numberValue = number.value;
    answer = shortestFloatText(number.value);
    if (number.outcome == NumberReply::Outcome::Refused) return 1;
    if (number.outcome == NumberReply::Outcome::Overflow) return 2;
    return 0;
}

EMSCRIPTEN_KEEPALIVE float korvanthNumberValue() { return numberValue; }

/// Reads back the last listing for its exports. 0: read, and the answer is the number
/// of sectors; otherwise the answer says where the listing is not one.
EMSCRIPTEN_KEEPALIVE int korvanthReadListing() {
    answered = &answer;
    try {
        return readListing();
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

/// An export of the listing read last: 0 the CSV, 1 the JSON, 2 the picture of the
/// sector at `sectorIndex` (counted from 0), 3 korvanth-map's index page, the viewer of
/// every map. 0: the export is the answer.
EMSCRIPTEN_KEEPALIVE int korvanthExport(int kind, int sectorIndex) {
    answered = &answer;
    try {
        return exportListing(kind, sectorIndex);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

/// The answer of the last call, as bytes.
EMSCRIPTEN_KEEPALIVE const char* korvanthAnswer() { return answered->data(); }
EMSCRIPTEN_KEEPALIVE int korvanthAnswerSize() { return static_cast<int>(answered->size()); }

}  // extern "C"
