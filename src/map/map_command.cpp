#include "map/map_command.h"

#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>

#include "layout/listing_layout.h"
#include "map/data_export.h"
#include "map/html_writer.h"
#include "map/listing_parser.h"
#include "map/output_names.h"
#include "map/overview_writer.h"
#include "map/quadrant_drawing.h"
#include "map/svg_writer.h"
#include "platform/descriptor_io.h"
#include "platform/signals.h"
#include "platform/staged_folder.h"

namespace korvanth {

namespace {

constexpr std::string_view usageHead =
    "Usage: korvanth-map [options] LISTING\n"
    "Draws the hex maps of a listing written by korvanth (disc file or captured printer\n"
    "stream) and exports its data. A LISTING of - is read from standard input, with -o.\n"
    "\n";

constexpr std::string_view usageTail =
    "\n"
    "Writes sector-N.svg for every sector, overview.svg and index.html into DIR, and says\n"
    "so on standard error. Exit status: 0 done, 1 listing refused or files not written,\n"
    "2 wrong command line.\n";

// What an option does with its value (null for an option without one); false, with
// the error, when it refuses the value.
using OptionAction = bool (*)(MapOptions& options, const char* value, std::string& error);

// One row per option; the help text and the parser are both made from these rows.
struct MapOption {
    const char* longName;
    char shortName;           // 0: none
    const char* valueName;    // null: the option takes no value
    const char* valueNeeded;  // what a missing value is reported as
    std::string_view help;    // a line break goes on under the first line
    OptionAction apply;
};

bool setOutputFolder(MapOptions& options, const char* value, std::string& error) {
    options.outputFolder = value;
    if (options.outputFolder.empty()) error = "the output folder name is empty";
    return error.empty();
}

bool setNumbering(MapOptions& options, const char* value, std::string& error) {
    const std::string_view name = value;
    if (name == "rows") {
        options.numbering = HexNumbering::Rows;
    } else if (name == "columns") {
        options.numbering = HexNumbering::Columns;
    } else {
        error = "option --numbering takes rows or columns, not " + std::string(name);
    }
    return error.empty();
}

bool setLabels(MapOptions& options, const char* value, std::string& error) {
    const std::string_view name = value;
    if (name == "numbers") {
        options.labels = HexLabels::Numbers;
    } else if (name == "ccrr") {
        options.labels = HexLabels::Coordinates;
    } else if (name == "both") {
        options.labels = HexLabels::Both;
    } else {
        error = "option --labels takes numbers, ccrr or both, not " + std::string(name);
    }
    return error.empty();
}

constexpr std::array<MapOption, 8> mapOptions{{
    {"output", 'o', "DIR", "a folder name",
     "write into DIR (default: the listing's name without its\nextension, plus -map)", setOutputFolder},
    {"numbering", 0, "rows|columns", "rows or columns",
     "number the hexes row by row (default) or column by column", setNumbering},
    {"labels", 0, "numbers|ccrr|both", "numbers, ccrr or both",
     "label each hex with its number, its column-row\ncoordinate (0502: column 5, row 2) or both (default)",
     setLabels},
    {"csv", 0, nullptr, nullptr, "also write quadrant.csv, one row per hex",
     [](MapOptions& options, const char*, std::string&) { return options.csv = true; }},
    {"json", 0, nullptr, nullptr, "also write quadrant.json, nested by sector, with the totals",
     [](MapOptions& options, const char*, std::string&) { return options.json = true; }},
    {"quiet", 'q', nullptr, nullptr, "do not say what was written where",
     [](MapOptions& options, const char*, std::string&) { return options.quiet = true; }},
    {"help", 'h', nullptr, nullptr, "show this help and exit",
     [](MapOptions& options, const char*, std::string&) { return options.help = true; }},
    {"version", 'V', nullptr, nullptr, "show the version and exit",
     [](MapOptions& options, const char*, std::string&) { return options.version = true; }},
}};

// The column at which every option's description starts.
constexpr std::size_t helpColumn = 24;

std::string usageText() {
    std::string text(usageHead);
    for (const MapOption& option : mapOptions) {
        std::string head = option.shortName != 0 ? std::string("  -") + option.shortName + ", " : "      ";
        head += std::string("--") + option.longName;
        if (option.valueName != nullptr) head += std::string(" ") + option.valueName;
        // A head too long for its column puts the description on the next line.
        head += head.size() + 2 <= helpColumn ? std::string(helpColumn - head.size(), ' ')
                                              : "\n" + std::string(helpColumn, ' ');
        std::string description(option.help);
        for (std::size_t at = description.find('\n'); at != std::string::npos;
             at = description.find('\n', at + 1)) {
            description.insert(at + 1, helpColumn, ' ');
        }
        text += head + description + "\n";
    }
    return text + std::string(usageTail);
}

// An option's code for getopt_long: its letter, or a number past every letter.
int optionCode(std::size_t index) {
    return mapOptions[index].shortName != 0 ? mapOptions[index].shortName : 256 + static_cast<int>(index);
}

const MapOption* optionOfCode(int code) {
    for (std::size_t index = 0; index < mapOptions.size(); ++index) {
        if (optionCode(index) == code) return &mapOptions[index];
    }
    return nullptr;
}

void writeError(const std::string& message) {
    const std::string line = "korvanth-map: " + message + "\n";
    std::fputs(line.c_str(), stderr);
}

constexpr std::string_view standardInputName = "-";

// "-" names standard input, as in most commands that read a file.
std::string listingName(const std::string& path) {
    return path == standardInputName ? "standard input" : path;
}

// The most a file of listings one after another can hold.
std::size_t largestInput() { return largestListingBytes() * maxListingsInAFile; }

std::string tooLargeMessage(const std::string& path) {
    return listingName(path) + " is larger than " + std::to_string(maxListingsInAFile) +
           " of the largest listings korvanth writes (" + std::to_string(largestInput()) + " bytes at most)";
}

// False with the error, or with none when a signal that ends the program stopped it.
bool readWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    const bool standardInput = path == standardInputName;
    // Opened non-blocking, a FIFO without a writer does not hold the open; the reads
    // then wait for one where a signal reaches the wait.
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!standardInput) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto closeListing = [&] {
        if (!standardInput) ::close(fd);
    };
    struct stat status {};
    ::fstat(fd, &status);
    if (S_ISDIR(status.st_mode)) {
        closeListing();
        error = "cannot read " + listingName(path) + ": " + std::strerror(EISDIR);
        return false;
    }
    const std::size_t limit = largestInput();
    const bool regular = S_ISREG(status.st_mode);
    if (regular && static_cast<std::size_t>(status.st_size) > limit) {
        closeListing();
        error = tooLargeMessage(path);
        return false;
    }
    if (status.st_size > 0) bytes.reserve(static_cast<std::size_t>(status.st_size));
    const int failure =
        readToEnd(fd, bytes, regular ? Waiting::WhenRefused : Waiting::BeforeEachPiece, limit);
    closeListing();
    if (failure == EFBIG) {
        error = tooLargeMessage(path);
    } else if (failure != 0 && failure != EINTR) {
        error = "cannot read " + listingName(path) + ": " + std::strerror(failure);
    }
    return failure == 0;
}

// Each file is a place where a signal stops the conversion, with no error of its own.
bool writeFile(const StagingFolder& staging, const std::string& name, std::string_view bytes,
               std::string& error) {
    if (pendingSignal() != 0) return false;
    StagedFile file;
    if (!beginStagedFile(staging, name, file, error)) return false;
    if (!writeStagedFile(file, bytes, error)) {
        endStagedFile(file, error);
        return false;
    }
    return endStagedFile(file, error);
}

// Room for one hex in each output, a little above what a hex of a nine-sector listing
// takes, so that each buffer is sized once for the whole conversion.
constexpr std::size_t pictureBytesPerHex = 160;
constexpr std::size_t csvBytesPerHex = 48;
constexpr std::size_t jsonBytesPerHex = 96;
constexpr std::size_t hexesPerSector = 1024;

// The sectors are drawn one after another, into one picture buffer that keeps its room
// from sector to sector: a thread for each cost more in stacks and allocator arenas than
// it saved.
// `place` is where the quadrant's files go in the staging folder: "" or a run's folder
// and "/".
bool writeQuadrant(const QuadrantMap& map, const MapOptions& options, const StagingFolder& staging,
                   const std::string& place, std::string& error) {
    // Each sector is drawn once, for its picture and the index page alike, and what all
    // sectors share once for all of them.
    const DrawingOptions looks{options.numbering, options.labels};
    const QuadrantDrawing drawing = drawQuadrant(map, looks);
    if (!writeFile(staging, place + std::string(indexHtmlName), indexHtml(map, looks, drawing), error))
        return false;
    std::string picture;
    picture.reserve(pictureBytesPerHex * hexesPerSector);
    appendOverviewSvg(picture, map, drawing.overview);
    if (!writeFile(staging, place + std::string(overviewSvgName), picture, error)) return false;
    for (std::size_t index = 0; index < map.sectors.size(); ++index) {
        const MapSector& sector = map.sectors[index];
        picture.clear();
        appendSectorSvg(picture, map, sector, looks, drawing.sectors[index], drawing.shared);
        if (!writeFile(staging, place + sectorSvgName(sector.sectorNumber), picture, error)) return false;
    }
    const std::size_t hexes = map.sectors.size() * hexesPerSector;
    if (options.csv) {
        std::string csv;
        csv.reserve(csvBytesPerHex * hexes);
        appendQuadrantCsv(csv, map, options.numbering);
        if (!writeFile(staging, place + std::string(quadrantCsvName), csv, error)) return false;
    }
    if (options.json) {
        std::string json;
        json.reserve(jsonBytesPerHex * hexes);
        appendQuadrantJson(json, map, options.numbering);
        if (!writeFile(staging, place + std::string(quadrantJsonName), json, error)) return false;
    }
    return true;
}

// One listing's maps go into the folder itself; several listings' each into a folder of
// their own, with an index of them all.
bool writeAll(const std::vector<QuadrantMap>& runs, const MapOptions& options, const StagingFolder& staging,
              std::string& error) {
    if (runs.size() == 1) return writeQuadrant(runs.front(), options, staging, "", error);
    std::vector<RunFolder> folders;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        folders.push_back({runFolderName(runs[index], static_cast<int>(index) + 1), &runs[index]});
        if (!makeStagedFolder(staging, folders.back().name, error) ||
            !writeQuadrant(runs[index], options, staging, folders.back().name + "/", error)) {
            return false;
        }
    }
    return writeFile(staging, std::string(indexHtmlName), runsIndexHtml(folders), error);
}

// Nothing reaches the output folder unless every file was written whole.
bool exportQuadrants(const std::vector<QuadrantMap>& runs, const MapOptions& options,
                     const std::string& folder, std::string& error) {
    StagingFolder staging;
    if (!openStaging(folder, "korvanth-map", staging, error)) return false;
    try {
        // A signal noted from here on lets the commit finish: the folder is never partial.
        if (writeAll(runs, options, staging, error) && pendingSignal() == 0 &&
            commitStaging(staging, replaceablePictureNames(), error)) {
            return true;
        }
    } catch (...) {
        discardStaging(staging);
        throw;
    }
    discardStaging(staging);
    return false;
}

// The rows as getopt_long reads them. A leading "-" hands over each listing in its
// place, whatever POSIXLY_CORRECT says; ":" tells a missing value from an unknown option.
struct GetoptTables {
    std::string shortOptions = "-:";
    std::vector<option> longOptions;
};

constexpr int listingCode = 1;

GetoptTables getoptTables() {
    GetoptTables tables;
    for (std::size_t index = 0; index < mapOptions.size(); ++index) {
        const MapOption& row = mapOptions[index];
        const int hasValue = row.valueName != nullptr ? required_argument : no_argument;
        if (row.shortName != 0) tables.shortOptions += std::string(1, row.shortName) + (hasValue ? ":" : "");
        tables.longOptions.push_back({row.longName, hasValue, nullptr, optionCode(index)});
    }
    tables.longOptions.push_back({nullptr, 0, nullptr, 0});
    return tables;
}

// What getopt_long refused (`code` ':' for a missing value, '?' otherwise), named as
// the user wrote it; `word` is the word it stopped in.
std::string refusal(int code, std::string_view word) {
    const MapOption* row = optionOfCode(optopt);
    if (code == ':') {
        const std::string name =
            word.starts_with("--") ? std::string("--") + row->longName : std::string("-") + row->shortName;
        return "option " + name + " needs " + row->valueNeeded;
    }
    if (optopt == 0) return "unknown option " + std::string(word);
    if (row != nullptr) return std::string("option --") + row->longName + " takes no value";
    return "unknown option -" + std::string(1, static_cast<char>(optopt));
}

int signalExitStatus() { return 128 + pendingSignal(); }

std::string sectorsOfQuadrant(const QuadrantMap& map) {
    const std::size_t sectors = map.sectors.size();
    return std::to_string(sectors) + (sectors == 1 ? " sector" : " sectors") + " of quadrant " +
           map.quadrantNumber.text;
}

// What the line on success says was converted: "9 sectors of quadrant 1", or for several
// runs "2 runs (9 sectors of quadrant 1, 2 sectors of quadrant 4)".
std::string convertedSummary(const std::vector<QuadrantMap>& runs) {
    if (runs.size() == 1) return sectorsOfQuadrant(runs.front());
    std::string summary = std::to_string(runs.size()) + " runs (";
    for (const QuadrantMap& map : runs)
        summary += (&map == &runs.front() ? "" : ", ") + sectorsOfQuadrant(map);
    return summary + ")";
}

// A signal that ends the program stops the conversion where it stands: nothing is
// reported, the staging folder goes, and the output folder is as it was or all new.
int convert(const MapOptions& options) {
    std::string bytes;
    std::string error;
    const auto failed = [](const std::string& message) {
        if (pendingSignal() != 0) return signalExitStatus();
        writeError(message);
        return 1;
    };
    if (!readWholeFile(options.listingPath, bytes, error)) return failed(error);
    const ListingsParse listings = parseListings(bytes);
    if (!listings.ok) {
        return failed(listingName(options.listingPath) + ": line " +
                      std::to_string(listings.error.lineNumber) + ": " + listings.error.message);
    }
    const std::string folder =
        options.outputFolder.empty() ? defaultOutputFolder(options.listingPath) : options.outputFolder;
    if (!exportQuadrants(listings.runs, options, folder, error)) return failed(error);
    if (pendingSignal() != 0) return signalExitStatus();
    if (!options.quiet) {
        writeError(convertedSummary(listings.runs) + " -> " +
                   (std::filesystem::path(folder) / indexHtmlName).string());
    }
    return 0;
}

}  // namespace

OptionsParse parseMapOptions(const std::vector<std::string>& arguments) {
    const GetoptTables tables = getoptTables();
    std::vector<std::string> words{"korvanth-map"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    OptionsParse result;
    MapOptions& options = result.options;
    auto takeListing = [&](const char* path) {
        if (!options.listingPath.empty()) {
            result.error = "more than one listing named: " + options.listingPath + " and " + path;
            return false;
        }
        options.listingPath = path;
        return true;
    };
    // The parser keeps its place in globals: start afresh, and say nothing itself.
    optind = 0;
    opterr = 0;
    for (;;) {
        const int code =
            getopt_long(argc, argv.data(), tables.shortOptions.c_str(), tables.longOptions.data(), nullptr);
        if (code == -1) break;
        if (code == listingCode) {
            if (!takeListing(optarg)) return result;
        } else if (code == ':' || code == '?') {
            result.error = refusal(code, argv[optind - 1]);
            return result;
        } else if (!optionOfCode(code)->apply(options, optarg, result.error)) {
            return result;
        }
    }
    // What follows "--" is listings, even when it looks like an option.
    for (int index = optind; index < argc; ++index) {
        if (!takeListing(argv[index])) return result;
    }
    if (options.listingPath.empty() && !options.help && !options.version) {
        result.error = "no listing named";
        return result;
    }
    // Standard input has no name to put the folder beside.
    if (options.listingPath == standardInputName && options.outputFolder.empty()) {
        result.error = "a listing from standard input (-) needs --output DIR";
        return result;
    }
    result.ok = true;
    return result;
}

std::string defaultOutputFolder(const std::string& listingPath) {
    std::filesystem::path path(listingPath);
    path.replace_extension();
    return path.string() + "-map";
}

int runMapCommand(const std::vector<std::string>& arguments, std::string_view version) {
    const OptionsParse parsed = parseMapOptions(arguments);
    if (!parsed.ok) {
        writeError(parsed.error + " (see korvanth-map --help)");
        return 2;
    }
    const MapOptions& options = parsed.options;
    if (options.help) {
        const std::string usage = usageText();
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("korvanth-map %.*s\n", static_cast<int>(version.size()), version.data());
        return 0;
    }
    // Memory that cannot be had is a failure of the conversion like any other; the
    // staging folder is gone by the time it is reported.
    try {
        return convert(options);
    } catch (const std::bad_alloc&) {
        writeError("out of memory");
        return 1;
    } catch (const std::exception& failure) {
        writeError(failure.what());
        return 1;
    }
}

}  // namespace korvanth
