#include "map_program/map_command.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>

#include <unistd.h>

#include "campaign/campaign_file.h"
#include "campaign/player_view.h"
#include "common/digit_text.h"
#include "common/option_table.h"
#include "layout/listing_layout.h"
#include "map/built_in_drawing.h"
#include "map/data_export.h"
#include "map/html_writer.h"
#include "map/listing_parser.h"
#include "map/output_names.h"
#include "map/overview_writer.h"
#include "map/quadrant_drawing.h"
#include "map/svg_writer.h"
#include "map_program/listing_fingerprint.h"
#include "platform/signals.h"
#include "platform/whole_file.h"
#include "raster/raster_writer.h"
#include "recovery/seed_recovery.h"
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
    if (const std::optional<HexNumbering> numbering = choiceNamed(numberingNames, value)) {
        options.numbering = *numbering;
    } else {
        fault = refusedValue(choiceWords(numberingNames), value);
    }
    return fault.empty();
}

bool setLabels(MapOptions& options, std::string_view value, std::string& fault) {
    if (const std::optional<HexLabels> labels = choiceNamed(labelsNames, value)) {
        options.labels = *labels;
    } else {
        fault = refusedValue(choiceWords(labelsNames), value);
    }
    return fault.empty();
}

bool setHexPixels(MapOptions& options, std::string_view value, std::string& fault) {
    int pixels = 0;
    for (const char digit : value) {
        if (digit < '0' || digit > '9' || pixels > mostHexPixels) {
            pixels = -1;
            break;
        }
        pixels = pixels * 10 + (digit - '0');
    }
    if (value.empty() || pixels < fewestHexPixels || pixels > mostHexPixels) {
        fault = refusedValue("a number of pixels from " + wholeNumberText(fewestHexPixels) + " to " +
                                 wholeNumberText(mostHexPixels),
                             value);
        return false;
    }
    options.hexPixels = pixels;
    return true;
}

bool setPaper(MapOptions& options, std::string_view value, std::string& fault) {
    for (const Paper& paper : {a4Paper, letterPaper}) {
        if (value == paper.name) {
            options.paper = paper;
            return true;
        }
    }
    fault = refusedValue("a4 or letter", value);
    return false;
}

bool setPages(MapOptions& options, std::string_view value, std::string& fault) {
    return readPageChoices(value, options.pages, fault);
}

bool setCampaign(MapOptions& options, std::string_view value, std::string& fault) {
    if (value.empty()) {
        fault = refusedValue("a file name", value);
        return false;
    }
    options.campaignPath = value;
    return true;
}

bool setPlayer(MapOptions& options, std::string_view value, std::string& fault) {
    if (value.empty()) {
        fault = refusedValue("a player's name", value);
        return false;
    }
    options.player = value;
    return true;
}

bool setMono(MapOptions& options, std::string_view, std::string&) {
    options.ink = PictureInk::Mono;
    return true;
}

constexpr std::array<OptionRow<MapOptions>, 17> optionRows{{
    {"output", 'o', "DIR", "write into DIR (default: the listing's name without its\nextension, plus -map)",
     setOutputFolder},
    {"numbering", 0, "rows|columns", "number the hexes row by row (default) or column by column",
     setNumbering},
    {"labels", 0, "numbers|ccrr|both",
     "label each hex with its number, its column-row\ncoordinate (0502: column 5, row 2) or both (default)",
     setLabels},
    {"mono", 0, "",
     "draw in black and white: terrain told apart by symbol and\npattern, the index page printed so by "
     "default",
     setMono},
    {"csv", 0, "", "also write quadrant.csv, one row per hex", setFlag<&MapOptions::csv>},
    {"json", 0, "", "also write quadrant.json, nested by sector, with the totals",
     setFlag<&MapOptions::json>},
    {"png", 0, "",
     "also write sector-N.png and overview.png, with their hex\ngrid for a virtual tabletop in grid.json",
     setFlag<&MapOptions::png>},
    {"hex-pixels", 0, "N", "a hex N pixels across its flats in the PNGs (default 100)", setHexPixels},
    {"pdf", 0, "", "also write quadrant.pdf, the pages index.html prints", setFlag<&MapOptions::pdf>},
    {"paper", 0, "a4|letter", "the PDF's paper (default a4)", setPaper},
    {"pages", 0, "LIST",
     "put only these pages in the PDF: overview, totals, N,\nN:L or N:* joined by commas (2,2:F)", setPages},
    {"campaign", 0, "FILE", "draw the campaign in FILE over the maps", setCampaign},
    {"player", 0, "NAME", "write the maps as player NAME of the campaign sees them", setPlayer},
    {"no-seed", 0, "", "do not look for the seed the listing was made at", setFlag<&MapOptions::noSeed>},
    {"quiet", 'q', "", "do not say what was written where", setFlag<&MapOptions::quiet>},
    {"help", 'h', "", "show this help and exit", setFlag<&MapOptions::help>},
    {"version", 'V', "", "show the version and exit", setFlag<&MapOptions::version>},
}};

constexpr std::size_t rowNamed(std::string_view name) {
    for (std::size_t row = 0; row < optionRows.size(); ++row) {
        if (optionRows[row].name == name) return row;
    }
    return optionRows.size();
}

// Options that only say how the images, the PDF or the campaign are made, which mean
// nothing without them.
struct OptionNeed {
    std::string_view option;
    std::string_view needed;
};
constexpr std::array<OptionNeed, 4> optionNeeds{
    {{"hex-pixels", "png"}, {"paper", "pdf"}, {"pages", "pdf"}, {"player", "campaign"}}};
static_assert(std::all_of(optionNeeds.begin(), optionNeeds.end(),
                          [](const OptionNeed& need) {
                              return rowNamed(need.option) < optionRows.size() &&
                                     rowNamed(need.needed) < optionRows.size();
                          }),
              "every option a need names is a row of the table");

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
constexpr std::size_t csvBytesPerHex = 52;
constexpr std::size_t jsonBytesPerHex = 120;
constexpr std::size_t hexesPerSector = 1024;
// What the overview's picture holds around its drawing: the head, the style sheet.
constexpr std::size_t overviewHeadBytes = 16 * 1024;

// What a long conversion has done, on standard error when it is a terminal: one line
// rewritten in place, cleared at the end.
struct Progress {
    bool shown = false;
    int done = 0;
    int total = 0;
};

void stepProgress(Progress& progress) {
    ++progress.done;
    if (!progress.shown) return;
    const std::string line = "\rkorvanth-map: " + wholeNumberText(progress.done) + " of " +
                             wholeNumberText(progress.total) + " images and pages";
    std::fputs(line.c_str(), stderr);
}

void endProgress(const Progress& progress) {
    if (progress.shown && progress.done > 0) std::fputs("\r\033[K", stderr);
}

// The PNG of one picture, into the staging folder.
bool writePng(const StagingFolder& staging, const std::string& name, std::string_view svg, const Box& extent,
              const ImageGrid& grid, Progress& progress, std::string& error) {
    if (pendingSignal() != 0) return false;
    std::string png;
    if (!renderPng(svg, extent, grid, png, error)) return false;
    stepProgress(progress);
    return writeFile(staging, name, png, error);
}

// The PDF of the chosen pages, with an entry in its outline for each page: a sector's
// subsectors under the sector.
bool writePdf(const QuadrantMap& map, const QuadrantDrawing& drawing, const MapOptions& options,
              const StagingFolder& staging, const std::string& place, Progress& progress,
              std::string& error) {
    std::string bytes;
    PdfBook book;
    if (!beginPdf(book, options.paper, "Quadrant " + map.quadrantNumber.text, bytes, error)) return false;
    std::string svg;
    int sectorEntry = 0;
    int sectorOfEntry = 0;
    // The legend, the same on every page of a kind, is drawn once for all of them.
    std::array<int, 4> legendStamps{-1, -1, -1, -1};
    for (const PrintPage& page : printPages(map)) {
        if (!pageChosen(options.pages, page)) continue;
        int& legend = legendStamps[static_cast<std::size_t>(page.kind)];
        if (pageHasLegend(page) && legend < 0) {
            svg.clear();
            appendPageSvg(svg, page, options.paper, map, drawing, PageLayer::LegendAlone);
            legend = addPdfStamp(book, svg, error);
            if (legend < 0) {
                std::string ending;
                endPdf(book, ending);
                return false;
            }
        }
        svg.clear();
        appendPageSvg(svg, page, options.paper, map, drawing, PageLayer::WithoutLegend);
        if (pendingSignal() != 0 ||
            !addPdfPage(book, svg, pageHasLegend(page) ? legend : -1, page.label, error)) {
            std::string ending;
            endPdf(book, ending);
            return false;
        }
        stepProgress(progress);
        if (page.kind != PageKind::Subsector) {
            const int entry = addPdfOutline(book, 0, page.label, book.pages);
            if (page.kind == PageKind::Sector) {
                sectorEntry = entry;
                sectorOfEntry = page.sectorNumber;
            }
            continue;
        }
        if (sectorOfEntry != page.sectorNumber) {
            sectorEntry = addPdfOutline(book, 0, "Sector " + wholeNumberText(page.sectorNumber), book.pages);
            sectorOfEntry = page.sectorNumber;
        }
        addPdfOutline(book, sectorEntry, "Subsector " + std::string(1, subsectorLetter(page.subsector)),
                      book.pages);
    }
    if (!endPdf(book, error)) return false;
    return writeFile(staging, place + std::string(quadrantPdfName), bytes, error);
}

int chosenPageCount(const QuadrantMap& map, const MapOptions& options) {
    int count = 0;
    for (const PrintPage& page : printPages(map)) count += pageChosen(options.pages, page) ? 1 : 0;
    return count;
}

// The images of the sectors and of the overview, and grid.json beside them.
bool writeImages(const QuadrantMap& map, const QuadrantDrawing& drawing, const DrawingOptions& looks,
                 const MapOptions& options, const StagingFolder& staging, const std::string& place,
                 Progress& progress, std::string& error) {
    std::vector<GridImage> images;
    std::string picture;
    picture.reserve(pictureBytesPerHex * hexesPerSector);
    const ImageGrid sectorGrid = sectorImageGrid(options.hexPixels);
    for (std::size_t index = 0; index < map.sectors.size(); ++index) {
        const MapSector& sector = map.sectors[index];
        picture.clear();
        appendSectorSvg(picture, map, sector, looks, drawing.sectors[index], drawing.shared);
        const std::string name = sectorPngName(sector.sectorNumber);
        if (!writePng(staging, place + name, picture, sectorPictureBox(), sectorGrid, progress, error))
            return false;
        images.push_back({name, sectorGrid, {}, {}});
    }
    picture.clear();
    appendOverviewSvg(picture, map, drawing.overview, options.ink, drawing.options.campaign);
    const ImageGrid overviewGrid = overviewImageGrid(options.hexPixels);
    if (!writePng(staging, place + std::string(overviewPngName), picture, overviewBox(), overviewGrid,
                  progress, error))
        return false;
    images.push_back(overviewGridImage(map, overviewGrid, std::string(overviewPngName)));
    std::string json;
    appendGridJson(json, images);
    return writeFile(staging, place + std::string(gridJsonName), json, error);
}

// The sectors are drawn one after another, into one picture buffer that keeps its room
// from sector to sector: a thread for each cost more in stacks and allocator arenas than
// it saved.
// `place` is where the quadrant's files go in the staging folder: "" or a run's folder
// and "/".
bool writeQuadrant(const QuadrantMap& map, const SeedNote& seed, const PageCampaign& campaign,
                   const MapOptions& options, const StagingFolder& staging, const std::string& place,
                   std::string& error) {
    // Each sector is drawn once, for its picture and the index page alike; what all
    // sectors share was drawn when the program was built.
    const DrawingOptions looks{options.numbering, options.labels, options.ink, campaign.campaign};
    const QuadrantDrawing drawing = drawQuadrant(map, looks, builtInSharedTexts(looks));
    if (!writeFile(staging, place + std::string(indexHtmlName),
                   indexHtml(map, looks, drawing, seed, campaign), error))
        return false;
    // The overview of nine sectors is larger than a sector's picture.
    std::string picture;
    picture.reserve(
        std::max(pictureBytesPerHex * hexesPerSector, drawing.overview.size() + overviewHeadBytes));
    appendOverviewSvg(picture, map, drawing.overview, options.ink, drawing.options.campaign);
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
        appendQuadrantCsv(csv, map, options.numbering, campaign.campaign);
        if (!writeFile(staging, place + std::string(quadrantCsvName), csv, error)) return false;
    }
    if (options.json) {
        std::string json;
        json.reserve(jsonBytesPerHex * hexes);
        appendQuadrantJson(json, map, options.numbering, campaign.campaign);
        if (!writeFile(staging, place + std::string(quadrantJsonName), json, error)) return false;
    }
    Progress progress;
    progress.shown = !options.quiet && ::isatty(STDERR_FILENO) == 1;
    progress.total = (options.png ? static_cast<int>(map.sectors.size()) + 1 : 0) +
                     (options.pdf ? chosenPageCount(map, options) : 0);
    const bool written =
        (!options.png || writeImages(map, drawing, looks, options, staging, place, progress, error)) &&
        (!options.pdf || writePdf(map, drawing, options, staging, place, progress, error));
    endProgress(progress);
    return written;
}

// One listing's maps go into the folder itself; several listings' each into a folder of
// their own, with an index of them all.
bool writeAll(const std::vector<QuadrantMap>& runs, const std::vector<SeedNote>& seeds,
              const std::vector<PageCampaign>& campaigns, const MapOptions& options,
              const StagingFolder& staging, std::string& error) {
    if (runs.size() == 1) {
        return writeQuadrant(runs.front(), seeds.front(), campaigns.front(), options, staging, "", error);
    }
    std::vector<RunFolder> folders;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        folders.push_back({runFolderName(runs[index], static_cast<int>(index) + 1), &runs[index]});
        if (!makeStagedFolder(staging, folders.back().name, error) ||
            !writeQuadrant(runs[index], seeds[index], campaigns[index], options, staging,
                           folders.back().name + "/", error)) {
            return false;
        }
    }
    return writeFile(staging, std::string(indexHtmlName), runsIndexHtml(folders), error);
}

// Nothing reaches the output folder unless every file was written whole; a commit that
// fails leaves the folder as it was.
bool exportQuadrants(const std::vector<QuadrantMap>& runs, const std::vector<SeedNote>& seeds,
                     const std::vector<PageCampaign>& campaigns, const MapOptions& options,
                     const std::string& folder, std::string& error) {
    StagingFolder staging;
    if (!openStaging(folder, "korvanth-map", staging, error)) return false;
    std::string leftover;
    try {
        // A signal noted from here on lets the commit finish: the folder is never partial.
        if (writeAll(runs, seeds, campaigns, options, staging, error) && pendingSignal() == 0 &&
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

// Each run's seed, searched on its own: in a file of several runs any may be the first
// quadrant after a program start (disc files joined), or none (a printer stream of one
// session, where only the first is).
std::vector<SeedNote> seedNotes(const ListingsParse& listings, const MapOptions& options) {
    std::vector<SeedNote> notes(listings.runs.size());
    if (options.noSeed) return notes;
    for (std::size_t index = 0; index < notes.size(); ++index) {
        const SeedSearch search = recoverRun(listings.runBytes[index], listings.runs[index]);
        notes[index].summary = seedSearchSummary(search);
        if (search.outcome != SeedSearch::Outcome::Found) continue;
        notes[index].command = repeatCommand(search.run);
        notes[index].address = pageAddress(search.run);
    }
    return notes;
}

// The seed of a single run ends the line on success; each of several runs has a line of
// its own. Where a seed was found, the command and the web page's address follow.
void writeSeedLines(const std::vector<SeedNote>& notes, const std::string& success) {
    if (notes.size() == 1) {
        writeError(notes.front().summary.empty() ? success : success + ", " + notes.front().summary);
    } else {
        writeError(success);
    }
    for (std::size_t index = 0; index < notes.size(); ++index) {
        const SeedNote& note = notes[index];
        if (notes.size() > 1 && !note.summary.empty())
            writeError("run " + wholeNumberText(index + 1) + ": " + note.summary);
        if (note.command.empty()) continue;
        writeError("  again: " + note.command);
        writeError("  on the web page: " + note.address);
    }
}

// Every run named by its fingerprint, so that the index page can keep a campaign for it.
std::vector<PageCampaign> listingPages(const ListingsParse& listings) {
    std::vector<PageCampaign> pages(listings.runs.size());
    for (std::size_t index = 0; index < pages.size(); ++index) {
        pages[index].listing = {listings.runs[index].quadrantNumber.text, static_cast<int>(index) + 1,
                                listingSha256(listings.runBytes[index])};
    }
    return pages;
}

// The campaign of --campaign, read and checked against the run it names, which alone of
// a file of several is then converted, as a file of one would be; with --player, that
// player's map of it in place of the run. False with the error when it is refused.
bool takeCampaign(const MapOptions& options, ListingsParse& listings, std::vector<PageCampaign>& pages,
                  Campaign& campaign, std::string& error) {
    std::string text;
    const int failure = readWholeFile(options.campaignPath, largestCampaignFile(), text);
    if (failure == EFBIG) {
        error = campaignFileTooLarge(options.campaignPath);
    } else if (failure != 0 && failure != EINTR) {
        error = "cannot read " + options.campaignPath + ": " + std::strerror(failure);
    }
    if (failure != 0) return false;
    std::size_t run = 0;
    if (listings.runs.size() > 1) {
        run = static_cast<std::size_t>(campaignRun(text)) - 1;
        if (run >= listings.runs.size()) {
            error = options.campaignPath + ": listing.run: " + listingName(options.listingPath) +
                    " has no run " + wholeNumberText(run + 1) + ", only " +
                    wholeNumberText(listings.runs.size());
            return false;
        }
        QuadrantMap map = std::move(listings.runs[run]);
        const std::string_view runBytes = listings.runBytes[run];
        PageCampaign page = std::move(pages[run]);
        listings.runs.assign(1, std::move(map));
        listings.runBytes.assign(1, runBytes);
        pages.assign(1, std::move(page));
    }
    CampaignRead read = readCampaign(options.campaignPath, text, listings.runs.front(), options.numbering,
                                     pages.front().listing);
    if (!read.ok) {
        error = read.error;
        return false;
    }
    campaign = std::move(read.campaign);
    pages.front().campaign = &campaign;
    if (options.player.empty()) return true;
    const int player = playerNamed(campaign, options.player);
    if (player == noPlayer) {
        error = "--player " + options.player + ": " + options.campaignPath + " has no player of that name";
        return false;
    }
    PlayerMap seen = playerMap(listings.runs.front(), campaign, player);
    listings.runs.front() = std::move(seen.map);
    campaign = std::move(seen.campaign);
    pages.front().listing = campaign.listing;
    pages.front().player = options.player;
    return true;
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
    ListingsParse listings = parseListings(bytes);
    if (!listings.ok) {
        return failed(listingRefused(listingName(options.listingPath), listings.error));
    }
    for (const QuadrantMap& map : listings.runs) {
        if (const int sector = missingChosenSector(options.pages, map); sector != 0) {
            std::fputs(refusedCommandLine("korvanth-map", "--pages names sector " + wholeNumberText(sector) +
                                                              ", which the listing has not")
                           .c_str(),
                       stderr);
            return refusedExitStatus;
        }
    }
    std::vector<PageCampaign> pages = listingPages(listings);
    Campaign campaign;
    if (!options.campaignPath.empty() && !takeCampaign(options, listings, pages, campaign, error)) {
        return failed(error);
    }
    // The libraries are loaded before anything is written, so that without them nothing is.
    if ((options.png || options.pdf) && !loadRasterWriters(error)) return failed(error);
    const std::string folder =
        options.outputFolder.empty() ? defaultOutputFolder(options.listingPath) : options.outputFolder;
    // A player's map names no seed: the seed would give the whole quadrant away.
    const std::vector<SeedNote> seeds =
        options.player.empty() ? seedNotes(listings, options) : std::vector<SeedNote>(listings.runs.size());
    if (pendingSignal() != 0) return signalExitStatus();
    if (!exportQuadrants(listings.runs, seeds, pages, options, folder, error)) return failed(error);
    if (pendingSignal() != 0) return signalExitStatus();
    if (!options.quiet) {
        writeSeedLines(seeds, convertedSummary(listings.runs) + " -> " +
                                  (std::filesystem::path(folder) / indexHtmlName).string());
    }
    return 0;
}

}  // namespace

OptionsParse parseMapOptions(const std::vector<std::string>& arguments) {
    OptionsParse result;
    MapOptions& options = result.options;
    const OptionsRead read = readOptions(optionRows, arguments, options, takeListing);
    result.error = read.error;
    if (!result.error.empty()) return result;
    for (const OptionNeed& need : optionNeeds) {
        if (read.given[rowNamed(need.option)] && !read.given[rowNamed(need.needed)]) {
            result.error = "--" + std::string(need.option) + " needs --" + std::string(need.needed);
            return result;
        }
    }
    // A player's map has no totals, and so no page of them to print.
    if (!options.player.empty() &&
        std::any_of(options.pages.begin(), options.pages.end(),
                    [](const PageChoice& choice) { return choice.kind == PageKind::Totals; })) {
        result.error = "--pages totals: a player's map has no totals";
        return result;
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
