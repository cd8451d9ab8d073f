#include "map/map_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "map/data_export.h"
#include "map/html_writer.h"
#include "map/listing_parser.h"
#include "map/output_folder.h"
#include "map/svg_writer.h"
#include "platform/descriptor_io.h"

namespace korvanth {

namespace {

constexpr std::string_view usageText =
    "Usage: korvanth-map [options] LISTING\n"
    "Draws the hex maps of a listing written by korvanth (disc file or captured printer\n"
    "stream) and exports its data.\n"
    "\n"
    "  -o, --output DIR      write into DIR (default: the listing's name without its\n"
    "                        extension, plus -map)\n"
    "      --numbering rows|columns\n"
    "                        number the hexes row by row (default) or column by column\n"
    "      --csv             also write quadrant.csv, one row per hex\n"
    "      --json            also write quadrant.json, nested by sector, with the totals\n"
    "  -h, --help            show this help and exit\n"
    "  -V, --version         show the version and exit\n"
    "\n"
    "Writes sector-N.svg for every sector and index.html into DIR. Exit status: 0 done,\n"
    "1 listing refused or files not written, 2 wrong command line.\n";

void writeError(const std::string& message) {
    const std::string line = "korvanth-map: " + message + "\n";
    std::fputs(line.c_str(), stderr);
}

bool readWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd);
        error = "cannot read " + path + ": " + std::strerror(EISDIR);
        return false;
    }
    if (status.st_size > 0) bytes.reserve(static_cast<std::size_t>(status.st_size));
    const int failure = readToEnd(fd, bytes);
    ::close(fd);
    if (failure != 0) {
        error = "cannot read " + path + ": " + std::strerror(failure);
        return false;
    }
    return true;
}

bool writeFile(const StagingFolder& staging, const std::string& name, const std::vector<std::string>& pieces,
               std::string& error) {
    StagedFile file;
    if (!beginStagedFile(staging, name, file, error)) return false;
    for (const std::string& piece : pieces) {
        if (!writeStagedFile(file, piece, error)) {
            endStagedFile(file, error);
            return false;
        }
    }
    return endStagedFile(file, error);
}

// What one sector contributes: its picture, written out by the sector's own thread, and
// its parts of the exports, which go out in sector order once all sectors are done.
struct SectorWork {
    std::string csvRows;
    std::string jsonObject;
    std::string error;
};

void drawSector(const QuadrantMap& map, std::size_t index, const MapOptions& options,
                const StagingFolder& staging, SectorWork& work) {
    const MapSector& sector = map.sectors[index];
    std::vector<std::string> picture(1);
    appendSectorSvg(picture[0], map, sector, options.numbering);
    writeFile(staging, sectorSvgName(sector.sectorNumber), picture, work.error);
    if (options.csv) appendCsvRows(work.csvRows, map, sector, options.numbering);
    if (options.json) appendJsonSector(work.jsonObject, sector, options.numbering, index == 0);
}

bool writeAll(const QuadrantMap& map, const MapOptions& options, const StagingFolder& staging,
              std::string& error) {
    // The sectors are independent of each other, so each is drawn on a thread of its own.
    std::vector<SectorWork> work(map.sectors.size());
    std::vector<std::thread> workers;
    for (std::size_t index = 0; index < map.sectors.size(); ++index) {
        workers.emplace_back(drawSector, std::cref(map), index, std::cref(options), std::cref(staging),
                             std::ref(work[index]));
    }
    bool written = writeFile(staging, "index.html", {indexHtml(map)}, error);
    for (std::thread& worker : workers) worker.join();
    for (const SectorWork& sector : work) {
        if (written && !sector.error.empty()) {
            error = sector.error;
            written = false;
        }
    }
    if (written && options.csv) {
        std::vector<std::string> pieces(1);
        appendCsvHeader(pieces[0]);
        for (SectorWork& sector : work) pieces.push_back(std::move(sector.csvRows));
        written = writeFile(staging, "quadrant.csv", pieces, error);
    }
    if (written && options.json) {
        std::vector<std::string> pieces(1);
        appendJsonOpening(pieces[0], map, options.numbering);
        for (SectorWork& sector : work) pieces.push_back(std::move(sector.jsonObject));
        appendJsonClosing(pieces.emplace_back(), map);
        written = writeFile(staging, "quadrant.json", pieces, error);
    }
    return written;
}

// Nothing reaches the output folder unless every file was written whole.
bool exportQuadrant(const QuadrantMap& map, const MapOptions& options, const std::string& folder,
                    std::string& error) {
    StagingFolder staging;
    if (!openStaging(folder, staging, error)) return false;
    if (!writeAll(map, options, staging, error) || !commitStaging(staging, error)) {
        discardStaging(staging);
        return false;
    }
    return true;
}

}  // namespace

OptionsParse parseMapOptions(const std::vector<std::string>& arguments) {
    OptionsParse result;
    MapOptions& options = result.options;
    bool optionsEnded = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        const bool hasNext = index + 1 < arguments.size();
        if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
            if (!options.listingPath.empty()) {
                result.error = "more than one listing named: " + options.listingPath + " and " + argument;
                return result;
            }
            options.listingPath = argument;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            options.help = true;
        } else if (argument == "-V" || argument == "--version") {
            options.version = true;
        } else if (argument == "--csv") {
            options.csv = true;
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "-o" || argument == "--output" || argument.starts_with("--output=")) {
            if (argument.starts_with("--output=")) {
                options.outputFolder = argument.substr(9);
            } else if (hasNext) {
                options.outputFolder = arguments[++index];
            } else {
                result.error = "option " + argument + " needs a folder name";
                return result;
            }
            if (options.outputFolder.empty()) {
                result.error = "the output folder name is empty";
                return result;
            }
        } else if (argument == "--numbering" || argument.starts_with("--numbering=")) {
            std::string value;
            if (argument.starts_with("--numbering=")) {
                value = argument.substr(12);
            } else if (hasNext) {
                value = arguments[++index];
            } else {
                result.error = "option --numbering needs rows or columns";
                return result;
            }
            if (value == "rows") {
                options.numbering = HexNumbering::Rows;
            } else if (value == "columns") {
                options.numbering = HexNumbering::Columns;
            } else {
                result.error = "option --numbering takes rows or columns, not " + value;
                return result;
            }
        } else {
            result.error = "unknown option " + argument;
            return result;
        }
    }
    if (options.listingPath.empty() && !options.help && !options.version) {
        result.error = "no listing named";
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
        std::fwrite(usageText.data(), 1, usageText.size(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("korvanth-map %.*s\n", static_cast<int>(version.size()), version.data());
        return 0;
    }
    std::string bytes;
    std::string error;
    if (!readWholeFile(options.listingPath, bytes, error)) {
        writeError(error);
        return 1;
    }
    const ListingParse listing = parseListing(bytes);
    if (!listing.ok) {
        writeError(options.listingPath + ": line " + std::to_string(listing.error.lineNumber) + ": " +
                   listing.error.message);
        return 1;
    }
    const std::string folder =
        options.outputFolder.empty() ? defaultOutputFolder(options.listingPath) : options.outputFolder;
    if (!exportQuadrant(listing.map, options, folder, error)) {
        writeError(error);
        return 1;
    }
    return 0;
}

}  // namespace korvanth
