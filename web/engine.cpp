// What the page calls: one quadrant from the form's answers and a seed, settled by the
// rules a scripted run applies, and the map exports of its listing. The engine writes
// the listing through its output channel exactly as the terminal program does, into
// Emscripten's in-memory file system (WasmFS), and the bytes are read back from there.
#include <emscripten/emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <initializer_list>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/campaign_file.h"
#include "campaign/player_document.h"
#include "campaign/player_view.h"
#include "common/digit_text.h"
#include "common/fatal_error.h"
#include "common/float_text.h"
#include "common/run_state.h"
#include "control/command_line.h"
#include "control/quadrant_run.h"
#include "control/reply_rules.h"
#include "control/scripted_run.h"
#include "control/settings_dialog.h"
#include "generation/random_source.h"
#include "map/data_export.h"
#include "map/html_writer.h"
#include "map/image_grid.h"
#include "map/listing_parser.h"
#include "map/markup_text.h"
#include "map/output_names.h"
#include "map/overview_writer.h"
#include "map/quadrant_drawing.h"
#include "map/svg_writer.h"
#include "output/output_channel.h"
#include "platform/console.h"
#include "platform/descriptor_io.h"
#include "platform/devices.h"
#include "recovery/seed_recovery.h"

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

// Each status by the name the page knows it by and, for a refusal, the answer refused
// as the command line names it.
struct StatusName {
    GenerateStatus status;
    std::string_view name;
    std::string_view answer;
};

constexpr std::array<StatusName, 8> statusNames{{
    {Generated, "generated", ""},
    {SeedRefused, "seedRefused", "seed"},
    {QuadrantRefused, "quadrantRefused", "quadrant"},
    {SectorsRefused, "sectorsRefused", "sectors"},
    {LowestRefused, "lowestRefused", "lowest"},
    {HighestRefused, "highestRefused", "highest"},
    {StyleRefused, "styleRefused", "style"},
    {RunFailed, "runFailed", ""},
}};

// What korvanthExport makes of the run chosen of the listing read last.
enum class ExportKind { Csv, Json, SectorPicture, IndexPage, OverviewPicture };

struct ExportName {
    ExportKind kind;
    std::string_view name;
};

constexpr std::array<ExportName, 5> exportNames{{
    {ExportKind::Csv, "csv"},
    {ExportKind::Json, "json"},
    {ExportKind::SectorPicture, "svg"},
    {ExportKind::IndexPage, "index"},
    {ExportKind::OverviewPicture, "overview"},
}};

// What korvanthNumberReply returns: how the number rules read the reply.
struct OutcomeName {
    NumberReply::Outcome outcome;
    std::string_view name;
};

constexpr std::array<OutcomeName, 3> outcomeNames{{
    {NumberReply::Outcome::Value, "value"},
    {NumberReply::Outcome::Refused, "refused"},
    {NumberReply::Outcome::Overflow, "overflow"},
}};

// The state of the one run, kept so that a failure caught in korvanthGenerate can still
// close what the run opened.
struct PageRun {
    explicit PageRun(Devices& devices) : channel{devices}, console{devices} {}
    RunState run;
    RandomSource random;
    OutputChannel channel;
    Console console;
};

// Everything the engine keeps from call to call: the notes of the last quadrant, its
// listing (or a listing file the page opened), every run read back from that listing and
// the one the exports are of, the run under way, and the answer of the last call, the
// listing itself or a text of its own.
struct Engine {
    PageDevices devices;
    std::string notes;
    std::string listing;
    std::string listingName;  // the name of the file opened, if the listing is one
    std::string answer;
    const std::string* answered = &answer;
    ListingsParse parsed;
    std::size_t chosenRun = 0;
    std::string fingerprint;  // the SHA-256 of the chosen run's bytes, as the page worked it out
    float numberValue = 0;
    std::optional<PageRun> current;
    std::string writtenFile;
    std::string names;  // korvanthNames's text, made at its first call
};

Engine engine;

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
    engine.answer =
        reply.outcome == NumberReply::Outcome::Overflow ? "Overflow\nRedo from start" : "Redo from start";
    return false;
}

bool takeText(const char* typed, std::optional<std::string>& into) {
    if (isBlank(typed)) return true;
    std::optional<std::string> reply = parseTextReply(typed);
    if (!reply) {
        engine.answer = "Redo from start";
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
        engine.answer = "the seed is a time of day HH:MM:SS or HH:MM:SS.hh";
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
    engine.notes.clear();
    engine.listing.clear();
    engine.listingName.clear();
    engine.parsed = ListingsParse{};
    engine.chosenRun = 0;
    engine.fingerprint.clear();
}

// The entry points are the only functions that catch the engine's failures (see
// CMakeLists.txt), so that the many calls of a run stay plain calls: the work is done in
// functions of its own that are never inlined into them.
__attribute__((noinline)) GenerateStatus generateQuadrant(const char* seed, const char* quadrant, int printer,
                                                          const char* sectors, const char* lowest,
                                                          const char* highest, const char* style) {
    // An answer the page found no room for on the heap comes as null: memory ran out
    // before the run began.
    for (const char* answer : {seed, quadrant, sectors, lowest, highest, style}) {
        if (answer == nullptr) throw std::bad_alloc();
    }
    // A refused answer leaves the last listing where it was, as the page keeps its maps.
    CommandLine line;
    if (const GenerateStatus refused = settle(line, seed, quadrant, printer, sectors, lowest, highest, style);
        refused != Generated) {
        return refused;
    }
    forgetListing();
    const ScriptedAnswers answers = scriptedAnswers(line);
    for (const std::string& note : answers.notes) engine.notes += note + "\n";
    engine.writtenFile = line.printer ? printerFileName : answers.fileName;
    // A printer file collects every run, as paper does: each quadrant starts a new one.
    ::unlink(printerFileName);

    PageRun& page = engine.current.emplace(engine.devices);
    page.run.settings = answers.settings;
    seedFromTimeOfDay(page.random, *line.seed);
    page.console.outFd = -1;  // the standby line has no screen to go to
    openChannel(page.channel, answers.destination, answers.fileName);
    runQuadrant(page.run, page.random, page.channel, page.console);
    readBack(engine.writtenFile, engine.listing);
    // Each run writes a new file: this Emscripten's WasmFS cannot cut a file to length
    // (its ftruncate does nothing), and a new file has nothing to cut.
    ::unlink(engine.writtenFile.c_str());
    engine.answered = &engine.listing;
    return Generated;
}

// What a failed run holds goes, unwritten: memory may be what ran out.
__attribute__((noinline)) void releaseRun() {
    forgetListing();
    if (!engine.current) return;
    dropHeldBackText(engine.current->channel);
    closeChannel(engine.current->channel);
    engine.current.reset();
}

// Room for a listing file of `size` bytes, which the page then fills: as korvanth-map
// reads a file, one larger than the most a file of listings can hold is refused unread.
__attribute__((noinline)) char* listingRoom(const char* name, int size) {
    forgetListing();
    if (name == nullptr) throw std::bad_alloc();
    engine.listingName = name;
    if (size < 0 || static_cast<std::size_t>(size) > largestListingsFile()) {
        engine.answer = listingsFileTooLarge(engine.listingName);
        return nullptr;
    }
    engine.listing.resize(static_cast<std::size_t>(size));
    engine.answered = &engine.listing;
    return engine.listing.data();
}

// Every run of the listing, as korvanth-map reads a file of one or more.
__attribute__((noinline)) int readListing() {
    engine.parsed = parseListings(engine.listing);
    engine.chosenRun = 0;
    engine.fingerprint.clear();
    if (!engine.parsed.ok) {
        // A file is named as korvanth-map names it; the quadrant made here has no name.
        engine.answer = engine.listingName.empty()
                            ? "line " + wholeNumberText(engine.parsed.error.lineNumber) + ": " +
                                  engine.parsed.error.message
                            : listingRefused(engine.listingName, engine.parsed.error);
        return 1;
    }
    engine.answer = wholeNumberText(engine.parsed.runs.size());
    return 0;
}

// The chosen run as a campaign names it: its quadrant, its run counted from 1 and its
// fingerprint, "" until the page has given it.
ListingIdentity listingIdentity() {
    return {engine.parsed.runs[engine.chosenRun].quadrantNumber.text, static_cast<int>(engine.chosenRun) + 1,
            engine.fingerprint};
}

// A fingerprint as campaigns write it: 64 lower-case hexadecimal digits.
bool isFingerprint(std::string_view text) {
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

__attribute__((noinline)) int exportListing(int kind, int sectorIndex) {
    if (!engine.parsed.ok) return 1;
    const QuadrantMap& map = engine.parsed.runs[engine.chosenRun];
    std::string& answer = engine.answer;
    answer.clear();
    switch (static_cast<ExportKind>(kind)) {
        case ExportKind::Csv:
            appendQuadrantCsv(answer, map, HexNumbering::Rows);
            return 0;
        case ExportKind::Json:
            appendQuadrantJson(answer, map, HexNumbering::Rows);
            return 0;
        case ExportKind::SectorPicture:
            if (sectorIndex < 0 || static_cast<std::size_t>(sectorIndex) >= map.sectors.size()) return 1;
            appendSectorSvg(answer, map, map.sectors[static_cast<std::size_t>(sectorIndex)],
                            DrawingOptions{});
            return 0;
        case ExportKind::IndexPage: {
            const DrawingOptions looks;
            const PageCampaign campaign{listingIdentity(), nullptr, ""};
            answer = indexHtml(map, looks, drawQuadrant(map, looks), SeedNote{}, campaign);
            return 0;
        }
        case ExportKind::OverviewPicture: {
            const DrawingOptions looks;
            appendOverviewSvg(answer, map, drawQuadrant(map, looks).overview, looks.ink);
            return 0;
        }
    }
    return 1;
}

// The document of a player's map, of the chosen run and the campaign the viewer holds,
// checked against the run as korvanth-map checks a campaign file.
__attribute__((noinline)) int writePlayerDocument(const char* campaignText, const char* playerName) {
    if (campaignText == nullptr || playerName == nullptr) throw std::bad_alloc();
    if (!engine.parsed.ok) {
        engine.answer = "no listing is read";
        return 1;
    }
    const QuadrantMap& map = engine.parsed.runs[engine.chosenRun];
    const DrawingOptions looks;
    const CampaignRead read =
        readCampaign("the campaign", campaignText, map, looks.numbering, listingIdentity());
    if (!read.ok) {
        engine.answer = read.error;
        return 1;
    }
    const int player = playerNamed(read.campaign, playerName);
    if (player == noPlayer) {
        engine.answer = "the campaign has no player named ";
        appendJsonText(engine.answer, playerName);
        return 1;
    }
    PlayerDocument document{playerName, playerMap(map, read.campaign, player), looks.numbering, looks.labels,
                            looks.ink};
    engine.answer = playerDocumentText(document);
    return 0;
}

// The index page of a player's map from its document: the player's own, which its
// viewer shows and never edits.
__attribute__((noinline)) int openPlayerMap(const char* documentText) {
    if (documentText == nullptr) throw std::bad_alloc();
    const PlayerDocumentRead read = readPlayerDocument(documentText);
    if (!read.ok) {
        engine.answer = read.error;
        return 1;
    }
    const PlayerDocument& document = read.document;
    const Campaign& campaign = document.seen.campaign;
    const DrawingOptions looks{document.numbering, document.labels, document.ink, &campaign};
    engine.answer = indexHtml(document.seen.map, looks, drawQuadrant(document.seen.map, looks), SeedNote{},
                              PageCampaign{campaign.listing, &campaign, document.player});
    return 0;
}

void appendNumbers(std::string& out, std::initializer_list<double> numbers) {
    out += '[';
    for (const double& number : numbers) {
        if (&number != numbers.begin()) out += ',';
        appendPrecise(out, number);
    }
    out += ']';
}

// One image's file, its size, and where in it the picture goes (left, top, width and
// height in pixels), the picture being the export of `kind`.
void appendImage(std::string& out, const GridImage& image, const Box& extent, std::string_view kind,
                 std::size_t sectorIndex) {
    out += "{\"file\":";
    appendJsonText(out, image.file);
    out += ",\"export\":";
    appendJsonText(out, kind);
    out += ",\"sectorIndex\":";
    appendWholeNumber(out, static_cast<std::int64_t>(sectorIndex));
    out += ",\"width\":";
    appendWholeNumber(out, image.grid.width);
    out += ",\"height\":";
    appendWholeNumber(out, image.grid.height);
    out += ",\"place\":";
    appendNumbers(out, {image.grid.shift.x, image.grid.shift.y, extent.width * image.grid.scale,
                        extent.height * image.grid.scale});
    out += '}';
}

// The images of the chosen run with hexes `hexPixels` across their flats, as korvanth-map
// --png makes them: each sector's and the overview's, and their grid.json.
__attribute__((noinline)) int describeImages(int hexPixels) {
    if (!engine.parsed.ok || hexPixels < fewestHexPixels || hexPixels > mostHexPixels) return 1;
    const QuadrantMap& map = engine.parsed.runs[engine.chosenRun];
    std::vector<GridImage> images;
    const ImageGrid sectorGrid = sectorImageGrid(hexPixels);
    for (const MapSector& sector : map.sectors)
        images.push_back({sectorPngName(sector.sectorNumber), sectorGrid, {}, {}});
    images.push_back(overviewGridImage(map, overviewImageGrid(hexPixels), std::string(overviewPngName)));
    std::string grid;
    appendGridJson(grid, images);
    std::string& answer = engine.answer;
    answer = "{\"images\":[";
    for (std::size_t index = 0; index < images.size(); ++index) {
        if (index > 0) answer += ',';
        const bool overview = index + 1 == images.size();
        appendImage(answer, images[index], overview ? overviewBox() : sectorPictureBox(),
                    overview ? "overview" : "svg", overview ? 0 : index);
    }
    answer += "],\"gridFile\":";
    appendJsonText(answer, gridJsonName);
    answer += ",\"grid\":";
    appendJsonText(answer, grid);
    answer += '}';
    return 0;
}

// The outcomes of korvanthFindSeed by the names the page knows them by.
struct SeedOutcomeName {
    SeedSearch::Outcome outcome;
    std::string_view name;
};

constexpr std::array<SeedOutcomeName, 4> seedOutcomeNames{{
    {SeedSearch::Outcome::Found, "found"},
    {SeedSearch::Outcome::NoSeed, "noSeed"},
    {SeedSearch::Outcome::NoValues, "noValues"},
    {SeedSearch::Outcome::NotChecked, "notChecked"},
}};

void appendNamedText(std::string& out, std::string_view name, std::string_view text) {
    out += ',';
    appendJsonText(out, name);
    out += ':';
    appendJsonText(out, text);
}

__attribute__((noinline)) int findSeed() {
    if (!engine.parsed.ok) return 1;
    // The listing is written again to be compared in a file of the temporary folder,
    // which the in-memory file system does not start with.
    ::mkdir("/tmp", 0700);
    const SeedSearch search =
        recoverRun(engine.parsed.runBytes[engine.chosenRun], engine.parsed.runs[engine.chosenRun]);
    std::string& out = engine.answer;
    out = "{\"outcome\":";
    for (const SeedOutcomeName& row : seedOutcomeNames) {
        if (row.outcome == search.outcome) appendJsonText(out, row.name);
    }
    appendNamedText(out, "summary", seedSearchSummary(search));
    if (search.outcome == SeedSearch::Outcome::Found) {
        const RecoveredRun& run = search.run;
        appendNamedText(out, "seed", timeOfDayText(run.seedTime));
        appendNamedText(out, "command", repeatCommand(run));
        appendNamedText(out, "address", pageAddress(run));
        out += ",\"answers\":{\"printer\":";
        out += run.printer ? "true" : "false";
        appendNamedText(out, "quadrant", run.quadrant);
        appendNamedText(out, "sectors", run.sectors);
        appendNamedText(out, "lowest", run.lowest);
        appendNamedText(out, "highest", run.highest);
        appendNamedText(out, "style", run.style);
        out += '}';
    }
    out += '}';
    return 0;
}

int outOfMemory() {
    engine.answer.clear();
    engine.answer.shrink_to_fit();
    engine.answer = fatalErrorMessage(FatalError::OutOfMemory);
    return 1;
}

void appendNamedNumber(std::string& out, std::string_view name, int number, bool first) {
    if (!first) out += ',';
    appendJsonText(out, name);
    out += ':';
    appendWholeNumber(out, number);
}

void appendQuestion(std::string& out, std::string_view answer, const AskedQuestion& question) {
    appendJsonText(out, answer);
    out += ":{\"prompt\":";
    appendJsonText(out, question.prompt);
    out += ",\"default\":";
    appendJsonText(out, question.defaultReply);
    out += '}';
}

// What the page needs to call the engine by name and to ask the dialog's questions: the
// statuses and kinds above, and the dialog's own prompts and defaults.
std::string namesText() {
    std::string out = "{\"status\":{";
    for (const StatusName& row : statusNames) {
        appendNamedNumber(out, row.name, row.status, &row == &statusNames.front());
    }
    out += "},\"refuses\":{";
    bool first = true;
    for (const StatusName& row : statusNames) {
        if (row.answer.empty()) continue;
        if (!first) out += ',';
        out += '"';
        appendWholeNumber(out, row.status);
        out += '"';
        out += ':';
        appendJsonText(out, row.answer);
        first = false;
    }
    out += "},\"export\":{";
    for (const ExportName& row : exportNames) {
        appendNamedNumber(out, row.name, static_cast<int>(row.kind), &row == &exportNames.front());
    }
    out += "},\"numberReply\":{";
    for (const OutcomeName& row : outcomeNames) {
        appendNamedNumber(out, row.name, static_cast<int>(row.outcome), &row == &outcomeNames.front());
    }
    const DialogText dialog = dialogText();
    out += "},\"questions\":{";
    appendQuestion(out, "quadrant", dialog.quadrant);
    out += ',';
    appendQuestion(out, "sectors", dialog.sectors);
    out += ',';
    appendQuestion(out, "lowest", dialog.lowest);
    out += ',';
    appendQuestion(out, "highest", dialog.highest);
    out += ',';
    appendQuestion(out, "style", dialog.style);
    out += "},\"destination\":{\"question\":";
    appendJsonText(out, dialog.destinationQuestion);
    out += ",\"prompt\":";
    appendJsonText(out, dialog.destinationPrompt);
    out += "},\"highestNote\":[";
    for (const std::string_view line : dialog.highestNote) {
        if (line.data() != dialog.highestNote.front().data()) out += ',';
        appendJsonText(out, line);
    }
    out += "],\"hexPixels\":{";
    appendNamedNumber(out, "default", defaultHexPixels, true);
    appendNamedNumber(out, "fewest", fewestHexPixels, false);
    appendNamedNumber(out, "most", mostHexPixels, false);
    out += "}}";
    return out;
}

}  // namespace
}  // namespace korvanth

using namespace korvanth;

extern "C" {

/// The engine's names for its numbers, as a JSON text: "status" each GenerateStatus
/// and "refuses" the answer each refusal names; "export" korvanthExport's kinds;
/// "numberReply" korvanthNumberReply's outcomes; the dialog's words: "questions"
/// (each answer's prompt and default), "destination" and "highestNote"; and "hexPixels",
/// the default, fewest and most pixels across a hex of korvanthImages.
EMSCRIPTEN_KEEPALIVE const char* korvanthNames() {
    if (engine.names.empty()) engine.names = namesText();
    return engine.names.c_str();
}

/// One quadrant as `korvanth --seed SEED` writes it with these answers (blank: not
/// given): the disc listing, or with `printer` the printer's. The status is a
/// GenerateStatus; the answer is the listing, or the words for what was refused or
/// failed. The notes say which answers the rules changed, one line each. The page puts
/// each answer on the module's heap, as long as it is (a null one, for which there was
/// no room, is a run out of memory): the stack that string arguments are copied onto
/// holds a few megabytes, and every answer is read whole, as the command line reads it.
EMSCRIPTEN_KEEPALIVE int korvanthGenerate(const char* seed, const char* quadrant, int printer,
                                          const char* sectors, const char* lowest, const char* highest,
                                          const char* style) {
    engine.answered = &engine.answer;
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
        engine.current.reset();  // the run ends whatever its close says
    }
    ::unlink(engine.writtenFile.c_str());
    engine.answer = fatalErrorMessage(*failure);
    return RunFailed;
}

/// The notes of the last quadrant, as a scripted run writes them on standard error.
EMSCRIPTEN_KEEPALIVE const char* korvanthNotes() { return engine.notes.c_str(); }

/// A reply as the dialog's number rules read it: an outcome of korvanthNames's
/// "numberReply". For a value, korvanthNumberValue gives it, and the answer is its
/// shortest text. The reply is on the heap, as korvanthGenerate's answers are.
EMSCRIPTEN_KEEPALIVE int korvanthNumberReply(const char* reply) {
    engine.answered = &engine.answer;
    const NumberReply number = parseNumberReply(reply);
    engine.numberValue = number.value;
    engine.answer = shortestFloatText(number.value);
    return static_cast<int>(number.outcome);
}

EMSCRIPTEN_KEEPALIVE float korvanthNumberValue() { return engine.numberValue; }

/// Room on the heap for a listing file of `size` bytes named `name` (on the heap, as
/// korvanthGenerate's answers are), for the page to copy the file into before
/// korvanthReadListing reads it; it stands for the last quadrant's listing. Null, with
/// korvanth-map's words in the answer, for a file too large to be listings, or when
/// memory ran out.
EMSCRIPTEN_KEEPALIVE char* korvanthListingRoom(const char* name, int size) {
    engine.answered = &engine.answer;
    try {
        return listingRoom(name, size);
    } catch (const std::bad_alloc&) {
        outOfMemory();
        return nullptr;
    }
}

/// Reads back the last listing, or the file put in korvanthListingRoom, for its exports:
/// every run it holds, one after another. 0: read, the exports are of the first run, and
/// the answer is the number of runs; otherwise the answer says where the file is not
/// listings, as korvanth-map says it of a file opened (without its own name before it).
EMSCRIPTEN_KEEPALIVE int korvanthReadListing() {
    engine.answered = &engine.answer;
    try {
        return readListing();
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

/// Chooses which run of the listing read last (counted from 0) the exports are of.
/// 0: chosen; 1: the listing has no such run.
EMSCRIPTEN_KEEPALIVE int korvanthChooseRun(int run) {
    if (!engine.parsed.ok || run < 0 || static_cast<std::size_t>(run) >= engine.parsed.runs.size()) return 1;
    engine.chosenRun = static_cast<std::size_t>(run);
    engine.fingerprint.clear();
    return 0;
}

/// The bytes of the chosen run of the listing read last, as its fingerprint is worked out
/// from (for a file of one run, the whole file). 0: they are the answer; 1: no listing is
/// read.
EMSCRIPTEN_KEEPALIVE int korvanthRunBytes() {
    if (!engine.parsed.ok) return 1;
    engine.answered = &engine.answer;
    try {
        engine.answer.assign(engine.parsed.runBytes[engine.chosenRun]);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
    return 0;
}

/// The SHA-256 of the chosen run's bytes (korvanthRunBytes), in lower-case hexadecimal,
/// which the page works out: the index page names its listing by it, and its viewer keeps
/// a campaign under it, as korvanth-map's index page of the same listing does. Choosing a
/// run or reading a listing forgets it. 0: taken; 1: no listing is read, or not 64
/// lower-case hexadecimal digits.
EMSCRIPTEN_KEEPALIVE int korvanthSetFingerprint(const char* fingerprint) {
    if (!engine.parsed.ok || fingerprint == nullptr || !isFingerprint(fingerprint)) return 1;
    engine.fingerprint = fingerprint;
    return 0;
}

/// An export of the chosen run of the listing read last, of a kind of korvanthNames's
/// "export": the CSV, the JSON, the picture of the sector at `sectorIndex` (counted from
/// 0), korvanth-map's index page, the viewer of every map, as `korvanth-map --no-seed`
/// writes it (the page shows korvanthFindSeed's answer itself), or the overview picture.
/// 0: the export is the answer.
EMSCRIPTEN_KEEPALIVE int korvanthExport(int kind, int sectorIndex) {
    engine.answered = &engine.answer;
    try {
        return exportListing(kind, sectorIndex);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

/// The images korvanth-map --png --hex-pixels makes of the chosen run, hexes `hexPixels`
/// across their flats (korvanthNames's "hexPixels" says how many may be asked), for the
/// page to draw from the pictures: a JSON text of "images", each with its "file", the
/// "export" and "sectorIndex" of its picture, its "width" and "height", and the "place"
/// the picture is drawn at (left, top, width, height, in pixels); and "grid", the text of
/// the grid.json, named "gridFile", that korvanth-map writes beside them. 0: the answer
/// is that text; 1: no listing is read, or no such size.
EMSCRIPTEN_KEEPALIVE int korvanthImages(int hexPixels) {
    engine.answered = &engine.answer;
    try {
        return describeImages(hexPixels);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

/// The seed and answers that made the chosen run of the listing read last
/// (korvanthReadListing), found as korvanth-map finds them. 0: the answer is a JSON object; 1: no listing was
/// read.
///   {"outcome": "found" | "noSeed" | "noValues" | "notChecked",
///    "summary": "made at seed 00:10:11.05" (or why there is none, as korvanth-map says it),
///    and when found:
///    "seed": "00:10:11.05",                  the earliest time of day of the seeded state
///    "command": "korvanth --seed ...",       the command that writes the listing again
///    "address": "#seed=...&quadrant=...",    the end of this page's address that makes it
///    "answers": {"printer": false, "quadrant": "1", "sectors": "9", "lowest": "23",
///                "highest": "73", "style": "S"}}   as typed; style "" for the printer
EMSCRIPTEN_KEEPALIVE int korvanthFindSeed() {
    engine.answered = &engine.answer;
    try {
        return findSeed();
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

/// The document of the player named `player` (on the heap, as korvanthGenerate's answers
/// are) of the chosen run, for a player link: the hexes the player has explored and the
/// player's campaign (see campaign/player_document.h), never the seed or the totals.
/// `campaign` is the campaign the viewer holds, as its file writes it, which must be the
/// chosen run's as korvanth-map checks a campaign file (its fingerprint given first by
/// korvanthSetFingerprint). 0: the answer is the document; 1: the answer says why not.
EMSCRIPTEN_KEEPALIVE int korvanthPlayerDocument(const char* campaign, const char* player) {
    engine.answered = &engine.answer;
    try {
        return writePlayerDocument(campaign, player);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

/// korvanth-map's index page of the player's map in `document` (on the heap), a player
/// link's document as korvanthPlayerDocument writes it, which its viewer shows read-only.
/// The document may come from anyone: 0: the answer is the page; 1: the document is
/// refused, and the answer names the field and why.
EMSCRIPTEN_KEEPALIVE int korvanthOpenPlayerMap(const char* document) {
    engine.answered = &engine.answer;
    try {
        return openPlayerMap(document);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

/// The answer of the last call, as bytes.
EMSCRIPTEN_KEEPALIVE const char* korvanthAnswer() { return engine.answered->data(); }
EMSCRIPTEN_KEEPALIVE int korvanthAnswerSize() { return static_cast<int>(engine.answered->size()); }

}  // extern "C"
