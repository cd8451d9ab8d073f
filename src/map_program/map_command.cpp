#include "map_program/map_command.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>

#include "common/digit_text.h"
#include "common/option_table.h"
#include "map/data_export.h"
#include "map/html_writer.h"
#include "map/listing_parser.h"
#include "map/output_names.h"
#include "map/overview_writer.h"
#include "map/quadrant_drawing.h"
#include "map/svg_writer.h"
#include "platform/signals.h"
#include "platform/whole_file.h"
#include "staging/staged_folder.h"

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

bool setOutputFolder(MapOptions& options, std::string_view value, std::string& fault) {
    if (value.empty()) {
        fault = refusedValue("a folder name", value);
        return false;
    }
    options.outputFolder = value;
    return true;
}

bool setNumbering(MapOptions& options, std::string_view value, std::string& fault) {
    if (value == "rows") {
        options.numbering = HexNumbering::Rows;
    } else if (value == "columns") {
        options.numbering = HexNumbering::Columns;
    } else {
        fault = refusedValue("rows or columns", value);
    }
    return fault.empty();
}

bool setLabels(MapOptions& options, std::string_view value, std::string& fault) {
    if (value == "numbers") {
        options.labels = HexLabels::Numbers;
    } else if (value == "ccrr") {
        options.labels = HexLabels::Coordinates;
    } else if (value == "both") {
        options.labels = HexLabels::Both;
    } else {
        fault = refusedValue("numbers, ccrr or both", value);
    }
    return fault.empty();
}

constexpr std::array<OptionRow<MapOptions>, 8> optionRows{{
    {"output", 'o', "DIR", "write into DIR (default: the listing's name without its\nextension, plus -map)",
     setOutputFolder},
    {"numbering", 0, "rows|columns", "number the hexes row by row (default) or column by column",
     setNumbering},
    {"labels", 0, "numbers|ccrr|both",
     "label each hex with its number, its column-row\ncoordinate (0502: column 5, row 2) or both (default)",
     setLabels},
    {"csv", 0, "", "also write quadrant.csv, one row per hex", setFlag<&MapOptions::csv>},
    {"json", 0, "", "also write quadrant.json, nested by sector, with the totals",
     setFlag<&MapOptions::json>},
    {"quiet", 'q', "", "do not say what was written where", setFlag<&MapOptions::quiet>},
    {"help", 'h', "", "show this help and exit", setFlag<&MapOptions::help>},
    {"version", 'V', "", "show the version and exit", setFlag<&MapOptions::version>},
}};

// The column at which every option's description starts.
constexpr std::size_t helpColumn = 24;

std::string usageText() {
    return std::string(usageHead) + optionHelpLines(optionTexts(optionRows), helpColumn) +
           std::string(usageTail);
}

void writeError(const std::string& message) {
    const std::string line = "korvanth-map: " + message + "\n";
    std::fputs(line.c_str(), stderr);
}

// Help and version are all the program was asked for: when they cannot be written
// whole (a full device), that is its failure, not a success.
int printAndExit(const std::string& text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (!written || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        writeError("standard output: " + std::string(std::strerror(errno)));
        return 1;
    }
    return 0;
}

constexpr std::string_view standardInputName = "-";

// "-" names standard input, as in most commands that read a file.
std::string listingName(const std::string& path) {
    return path == standardInputName ? "standard input" : path;
}

// Each word that is no option names a listing, and only one may be named.
bool takeListing(MapOptions& options, std::string_view path, std::string& error) {
    if (!options.listingPath.empty()) {
        error = "more than one listing named: " + options.listingPath + " and " + std::string(path);
        return false;
    }
    options.listingPath = path;
    return true;
}

// False with the error, or with none when a signal that ends the program stopped it.
bool readListing(const std::string& path, std::string& bytes, std::string& error) {
    const int failure = path == standardInputName ? readWholeStandardInput(largestListingsFile(), bytes)
                                                  : readWholeFile(path, largestListingsFile(), bytes);
    if (failure == EFBIG) {
        error = listingsFileTooLarge(listingName(path));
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
        std::string closing;
        endStagedFile(file, closing);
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

// Nothing reaches the output folder unless every file was written whole; a commit that
// fails leaves the folder as it was.
bool exportQuadrants(const std::vector<QuadrantMap>& runs, const MapOptions& options,
                     const std::string& folder, std::string& error) {
    StagingFolder staging;
    if (!openStaging(folder, "korvanth-map", staging, error)) return false;
    std::string leftover;
    try {
        // A signal noted from here on lets the commit finish: the folder is never partial.
        if (writeAll(runs, options, staging, error) && pendingSignal() == 0 &&
            commitStaging(staging, replaceablePictureNames(), error)) {
            // The old files that went into the staging folder go with it.
            if (discardStaging(staging, error)) return true;
            error = "the new files are in " + folder + ", but " + error;
            return false;
        }
    } catch (...) {
        discardStaging(staging, leftover);
        throw;
    }
    if (!discardStaging(staging, leftover) && !error.empty()) error += "; " + leftover;
    return false;
}

int signalExitStatus() { return 128 + pendingSignal(); }

std::string sectorsOfQuadrant(const QuadrantMap& map) {
    const std::size_t sectors = map.sectors.size();
    return wholeNumberText(sectors) + (sectors == 1 ? " sector" : " sectors") + " of quadrant " +
           map.quadrantNumber.text;
}

// What the line on success says was converted: "9 sectors of quadrant 1", or for several
// runs "2 runs (9 sectors of quadrant 1, 2 sectors of quadrant 4)".
std::string convertedSummary(const std::vector<QuadrantMap>& runs) {
    if (runs.size() == 1) return sectorsOfQuadrant(runs.front());
    std::string summary = wholeNumberText(runs.size()) + " runs (";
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
    if (!readListing(options.listingPath, bytes, error)) return failed(error);
    const ListingsParse listings = parseListings(bytes);
    if (!listings.ok) {
        return failed(listingRefused(listingName(options.listingPath), listings.error));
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
    OptionsParse result;
    MapOptions& options = result.options;
    result.error = readOptions(optionRows, arguments, options, takeListing).error;
    if (!result.error.empty()) return result;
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
        std::fputs(refusedCommandLine("korvanth-map", parsed.error).c_str(), stderr);
        return refusedExitStatus;
    }
    const MapOptions& options = parsed.options;
    if (options.help) return printAndExit(usageText());
    if (options.version) return printAndExit("korvanth-map " + std::string(version) + "\n");
    // A file-size limit is a failed write, reported as any other, not a silent death.
    std::signal(SIGXFSZ, SIG_IGN);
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
