// What the page calls: one quadrant from the dialog's replies and a seed, and the map
// exports of its listing. The engine writes the listing through its output channel
// exactly as the terminal program does, into Emscripten's in-memory file system, and
// the text is read back from there; nothing of the engine knows it runs in a page.
#include <emscripten/emscripten.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "common/fatal_error.h"
#include "common/float_text.h"
#include "common/run_state.h"
#include "control/reply_rules.h"
#include "control/settings_dialog.h"
#include "generation/random_source.h"
#include "map/data_export.h"
#include "map/listing_parser.h"
#include "map/svg_writer.h"
#include "output/output_channel.h"
#include "output/quadrant_report.h"
#include "output/sector_listing.h"
#include "platform/console.h"

namespace korvanth {
namespace {

constexpr const char* discFileName = "Quad.Dat";
constexpr const char* printerFileName = "/printer.dat";

// The last answer for the page, and the quadrant read back from the last listing.
std::string answer;
std::string listing;
ListingParse parsed;
float numberValue = 0;

std::string readWholeFile(const char* path) {
    std::string bytes;
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0) return bytes;
    char buffer[65536];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

// A reply the number rules read, or the dialog's words for one they refuse.
bool readNumber(const char* reply, float& value) {
    const NumberReply number = parseNumberReply(reply);
    if (number.outcome == NumberReply::Outcome::Value) {
        value = number.value;
        return true;
    }
    answer =
        number.outcome == NumberReply::Outcome::Overflow ? "Overflow\nRedo from start" : "Redo from start";
    return false;
}

}  // namespace
}  // namespace korvanth

using namespace korvanth;

extern "C" {

/// One quadrant as `korvanth` writes it, started at this time of day and given these
/// replies. 0: the listing is the answer. 1 to 4: the reply to that question (quadrant,
/// sectors, lowest, highest) is refused, and the answer is the dialog's message.
/// 5: the run failed, and the answer is the failure's message.
EMSCRIPTEN_KEEPALIVE int korvanthGenerate(const char* quadrant, int printer, const char* sectors,
                                          const char* lowest, const char* highest, const char* style,
                                          int hours, int minutes, int seconds, int hundredths) {
    parsed = ListingParse{};
    listing.clear();
    RunState run;
    float reply = 0;
    if (!readNumber(quadrant, reply)) return 1;
    run.settings.quadrantNumber = quadrantNumberOrDefault(reply);
    if (!readNumber(sectors, reply)) return 2;
    run.settings.sectorCount = sectorCountOrDefault(reply);
    if (!readNumber(lowest, reply)) return 3;
    run.settings.lowestValue = lowestValueOrDefault(reply);
    if (!readNumber(highest, reply)) return 4;
    run.settings.highestValue = highestValueOrDefault(reply, run.settings.lowestValue);
    run.settings.destination = printer != 0 ? Destination::Printer : Destination::DiscFile;
    run.settings.pageLength = printer != 0 ? pageLengthForStyle("") : pageLengthForStyle(style);
    run.settings.fileName = discFileName;
    const char* written = printer != 0 ? printerFileName : discFileName;

    RandomSource random;
    seedFromTimeOfDay(random, TimeOfDay{hours, minutes, seconds, hundredths});
    // A printer file collects every run, as paper does: each quadrant starts a new one.
    ::unlink(printerFileName);
    ::setenv("KORVANTH_PRINTER", printerFileName, 1);
    OutputChannel channel;
    channel.destination = run.settings.destination;
    Console console;
    console.outFd = -1;  // the standby line has no screen to go to
    try {
        openChannel(channel, run.settings);
        runSectors(run, random, channel, console);
        writeReport(run, channel);
        closeChannel(channel);
    } catch (const FatalFailure& failure) {
        closeChannel(channel);
        ::unlink(written);
        answer = fatalErrorMessage(failure.error);
        return 5;
    } catch (const std::bad_alloc&) {
        closeChannel(channel);
        ::unlink(written);
        answer = fatalErrorMessage(FatalError::OutOfMemory);
        return 5;
    }
    listing = readWholeFile(written);
    ::unlink(written);
    answer = listing;
    return 0;
}

/// A reply as the dialog's number rules read it: 0 a value (korvanthNumberValue gives
/// it, and the answer is its shortest text), 1 refused, 2 overflow.
EMSCRIPTEN_KEEPALIVE int korvanthNumberReply(const char* reply) {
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
    parsed = parseListing(listing);
    if (!parsed.ok) {
        answer = "line " + std::to_string(parsed.error.lineNumber) + ": " + parsed.error.message;
        return 1;
    }
    answer = std::to_string(parsed.map.sectors.size());
    return 0;
}

/// An export of the listing read last: 0 the CSV, 1 the JSON, 2 the picture of the
/// sector at `sectorIndex` (counted from 0).
EMSCRIPTEN_KEEPALIVE int korvanthExport(int kind, int sectorIndex) {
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
                            HexNumbering::Rows);
            return 0;
        default:
            return 1;
    }
}

/// The answer of the last call, as bytes.
EMSCRIPTEN_KEEPALIVE const char* korvanthAnswer() { return answer.data(); }
EMSCRIPTEN_KEEPALIVE int korvanthAnswerSize() { return static_cast<int>(answer.size()); }

}  // extern "C"
