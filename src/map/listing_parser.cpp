#include "map/listing_parser.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "common/digit_text.h"
#include "common/float_text.h"
#include "common/terrain_table.h"
#include "layout/listing_layout.h"
#include "layout/number_text.h"
#include "layout/short_number_text.h"

namespace korvanth {

namespace {

constexpr std::string_view labelIndent = indentTo(labelColumn);
constexpr std::string_view systemIndent = indentTo(systemColumn);
constexpr std::string_view terrainIndent = indentTo(terrainColumn);
constexpr std::size_t systemLineFields = columnHeaderLabels.size();

// The report follows the last sector after fewer empty lines than a next sector would:
// that is how the reader tells them apart.
static_assert(emptyLinesBeforeReport < emptyLinesBeforeSector);

// Counts as the messages spell them.
std::string_view countWord(std::size_t count) {
    constexpr std::array<std::string_view, 17> words{
        "no",   "one", "two",    "three",  "four",     "five",     "six",     "seven",  "eight",
        "nine", "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen"};
    return words[count];
}

std::string_view ordinalWord(std::size_t position) {
    constexpr std::array<std::string_view, 11> words{"",      "first",   "second", "third", "fourth", "fifth",
                                                     "sixth", "seventh", "eighth", "ninth", "tenth"};
    return words[position];
}

// The hex lines are most of a listing, and string_view's own substr, starts_with and
// comparison each stayed a call of their own in reading them. These compare in place;
// `piece` leaves the check of `from` to its caller, who has made it already.
std::string_view piece(std::string_view text, std::size_t from, std::size_t count = std::string_view::npos) {
    return {text.data() + from, std::min(count, text.size() - from)};
}

bool beginsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::memcmp(text.data(), prefix.data(), prefix.size()) == 0;
}

bool sameText(std::string_view text, std::string_view other) {
    return text.size() == other.size() && std::memcmp(text.data(), other.data(), text.size()) == 0;
}

struct ParseFailure {
    int lineNumber;
    std::string message;
};

struct Line {
    std::string_view text;
    int number = 0;
};

// Hands out the listing line by line. On the printer a line that reached column 80 was
// ended by the printer itself, so a physical line of exactly 80 characters continues
// on the next one.
struct LineReader {
    std::string_view bytes;
    std::size_t offset = 0;
    int physicalLine = 0;
    bool joinPrinterWraps = false;
    std::string joined;
};

struct ReaderMark {
    std::size_t offset;
    int physicalLine;
};

ReaderMark mark(const LineReader& reader) { return {reader.offset, reader.physicalLine}; }

void restore(LineReader& reader, ReaderMark at) {
    reader.offset = at.offset;
    reader.physicalLine = at.physicalLine;
}

std::optional<std::string_view> nextPhysicalLine(LineReader& reader) {
    if (reader.offset >= reader.bytes.size()) return std::nullopt;
    ++reader.physicalLine;
    const std::size_t end = reader.bytes.find('\n', reader.offset);
    if (end == std::string_view::npos) {
        throw ParseFailure{reader.physicalLine,
                           "the listing ends in the middle of this line; expected its line end"};
    }
    std::string_view text = piece(reader.bytes, reader.offset, end - reader.offset);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    reader.offset = end + 1;
    return text;
}

std::optional<Line> nextLine(LineReader& reader) {
    std::optional<std::string_view> text = nextPhysicalLine(reader);
    if (!text) return std::nullopt;
    Line line{*text, reader.physicalLine};
    if (!reader.joinPrinterWraps || text->size() != printerLineWidth) return line;
    reader.joined.assign(*text);
    while (text && text->size() == printerLineWidth) {
        text = nextPhysicalLine(reader);
        if (!text) {
            throw ParseFailure{reader.physicalLine + 1,
                               "the listing ends here; expected the rest of the printer line begun at "
                               "line " +
                                   wholeNumberText(line.number)};
        }
        reader.joined.append(*text);
    }
    line.text = reader.joined;
    return line;
}

std::string quoted(std::string_view text) {
    constexpr std::size_t shown = 60;
    if (text.empty()) return "an empty line";
    std::string result = "\"";
    result.append(text.substr(0, shown));
    if (text.size() > shown) result += "...";
    return result + "\"";
}

[[noreturn]] void refuse(const Line& line, const std::string& expectation) {
    throw ParseFailure{line.number, "expected " + expectation + ", found " + quoted(line.text)};
}

std::string numberWord(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        return wholeNumberText(static_cast<long long>(value));
    }
    return numberText(static_cast<float>(value));
}

// Reading along one line, item by item.
struct Cursor {
    std::string_view rest;
};

bool takeLiteral(Cursor& cursor, std::string_view literal) {
    if (!beginsWith(cursor.rest, literal)) return false;
    cursor.rest.remove_prefix(literal.size());
    return true;
}

// The most digits a whole number is written with as they stand, with no rounding.
constexpr std::size_t plainDigitCount = significantDigits;

// A number as it stands in its line: the text with its "-", if any, and its value.
struct NumberView {
    std::string_view text;
    float value = 0;
};

ListedNumber listed(const NumberView& number) { return {std::string(number.text), number.value}; }

// A number item: the sign position, the number text, one blank; only the texts the
// program's own number rules would write for the value are taken.
std::optional<NumberView> takeNumberItem(Cursor& cursor) {
    std::string_view rest = cursor.rest;
    if (rest.size() < 3 || (rest[0] != ' ' && rest[0] != '-')) return std::nullopt;
    std::size_t blank = 1;
    bool plainDigits = true;
    int whole = 0;
    for (; blank < rest.size() && rest[blank] != ' '; ++blank) {
        const char character = rest[blank];
        plainDigits = plainDigits && character >= '0' && character <= '9';
        // A longer number is read as a float below, so the integer stops at the plain
        // digits' count, before it could overflow.
        if (plainDigits && blank <= plainDigitCount) whole = whole * 10 + (character - '0');
    }
    if (blank == rest.size() || blank == 1) return std::nullopt;
    const bool negative = rest[0] == '-';
    const std::string_view digits = piece(rest, 1, blank - 1);
    float value = 0;
    // Whole numbers of up to seven digits, the hex numbers and counts, are written as
    // their plain digits; everything else is checked against the number rules themselves.
    if (plainDigits && digits.size() <= plainDigitCount && (digits.size() == 1 || digits[0] != '0')) {
        value = static_cast<float>(whole);
    } else {
        const FloatReading read = readDecimalFloat(digits);
        if (read.outcome != FloatReading::Outcome::Value) return std::nullopt;
        value = read.value;
        if (numberItem(negative ? -value : value) != piece(rest, 0, blank + 1)) return std::nullopt;
    }
    cursor.rest.remove_prefix(blank + 1);
    return NumberView{negative ? piece(rest, 0, blank) : digits, negative ? -value : value};
}

bool isWhole(float value, float low, float high) {
    return value == std::floor(value) && value >= low && value <= high;
}

// One "#########" field: nine places, or "%" and the whole digits when they do not fit.
// A field holds a float rounded to a whole number, so its digits may be many more than
// any integer type holds; only the texts the field rule would write for a float are taken.
std::optional<NumberView> takeField(Cursor& cursor) {
    const std::string_view rest = cursor.rest;
    std::string_view field;
    std::string_view digits;
    if (!rest.empty() && rest[0] == '%') {
        std::size_t end = 1;
        while (end < rest.size() && rest[end] != ' ' && rest[end] != '%') ++end;
        field = piece(rest, 0, end);
        digits = piece(field, 1);
        if (digits.size() < fieldWidth + 1) return std::nullopt;
    } else {
        if (rest.size() < fieldWidth) return std::nullopt;
        field = piece(rest, 0, fieldWidth);
        const std::size_t start = field.find_first_not_of(' ');
        if (start == std::string_view::npos) return std::nullopt;
        digits = piece(field, start);
    }
    int whole = 0;
    for (const char character : digits) {
        if (character < '0' || character > '9') return std::nullopt;  // no listed number is negative
        whole = digits.size() <= plainDigitCount ? whole * 10 + (character - '0') : 0;
    }
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    float value = static_cast<float>(whole);
    if (digits.size() > plainDigitCount) {
        const FloatReading read = readDecimalFloat(digits);
        if (read.outcome != FloatReading::Outcome::Value) return std::nullopt;
        value = read.value;
        if (numericFieldText(value) != field) return std::nullopt;
    }
    cursor.rest.remove_prefix(field.size());
    return NumberView{digits, value};
}

struct SectorTally {
    std::int64_t systems = 0;
    std::int64_t withSecondPlanet = 0;
    std::int64_t withThirdPlanet = 0;
};

struct Parser {
    LineReader reader;
    QuadrantMap map;
    const DestinationLayout* layout = nullptr;
    std::array<std::string_view, terrainClassCount> terrainTexts{};
    float pageNumber = 0;
    SectorTally quadrantTally;
    std::int64_t moons = 0;
    std::array<std::int64_t, terrainClassCount> terrainCounts{};
};

[[noreturn]] void refuseEnd(const Parser& parser, const std::string& expectation) {
    throw ParseFailure{parser.reader.physicalLine + 1, "the listing ends here; expected " + expectation};
}

Line require(Parser& parser, const std::string& expectation) {
    std::optional<Line> line = nextLine(parser.reader);
    if (!line) refuseEnd(parser, expectation);
    return *line;
}

void requireEmpty(Parser& parser, const std::string& expectation) {
    Line line = require(parser, expectation);
    if (!line.text.empty()) refuse(line, expectation);
}

// How many empty lines follow, without taking them.
int emptyLinesAhead(Parser& parser) {
    const ReaderMark start = mark(parser.reader);
    int count = 0;
    for (std::optional<Line> line = nextLine(parser.reader); line && line->text.empty();
         line = nextLine(parser.reader)) {
        ++count;
    }
    restore(parser.reader, start);
    return count;
}

void chooseDestination(Parser& parser, Destination destination) {
    parser.map.destination = destination;
    parser.layout = &destinationLayout(destination);
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        parser.terrainTexts[index] = terrainLineText(static_cast<TerrainClass>(index), destination);
    }
    parser.reader.joinPrinterWraps = destination == Destination::Printer;
}

void readPageHeader(Parser& parser, int sectorNumber) {
    const std::string what = "the page header of sector " + wholeNumberText(sectorNumber);
    const Line title = require(parser, what);
    Cursor cursor{title.text};
    std::optional<NumberView> quadrant;
    std::optional<NumberView> sector;
    if (!takeLiteral(cursor, labelIndent) || !takeLiteral(cursor, quadrantLabel) ||
        !(quadrant = takeNumberItem(cursor)) || !takeLiteral(cursor, sectorLabel) ||
        !(sector = takeNumberItem(cursor))) {
        refuse(title, "the title line \"" + std::string(quadrantLabel) + "n " + std::string(sectorLabel) +
                          "n ...\" of " + what);
    }
    if (parser.layout == nullptr) {
        const DestinationLayout& disc = destinationLayout(Destination::DiscFile);
        const DestinationLayout& printer = destinationLayout(Destination::Printer);
        if (cursor.rest.starts_with(disc.pageLabel)) {
            chooseDestination(parser, Destination::DiscFile);
        } else if (cursor.rest.starts_with(printer.pageLabel)) {
            chooseDestination(parser, Destination::Printer);
        } else {
            refuse(title, "the page label of the disc file or the printer in " + what);
        }
        parser.map.quadrantNumber = listed(*quadrant);
    }
    std::optional<NumberView> page;
    if (!takeLiteral(cursor, parser.layout->pageLabel) || !(page = takeNumberItem(cursor)) ||
        !cursor.rest.empty()) {
        refuse(title, "the page label and page number in " + what);
    }
    if (quadrant->text != parser.map.quadrantNumber.text) {
        refuse(title, "quadrant " + parser.map.quadrantNumber.text + " in " + what);
    }
    if (sector->value != static_cast<float>(sectorNumber)) {
        refuse(title, "sector " + wholeNumberText(sectorNumber) + " in " + what);
    }
    parser.pageNumber = parser.pageNumber + 1;
    if (page->value != parser.pageNumber) {
        refuse(title,
               "page " + numberWord(parser.pageNumber) + " (pages are numbered on through the quadrant)");
    }
    for (int count = 0; count < emptyLinesAfterPageTitle; ++count) {
        requireEmpty(parser, "an empty line after the title line of " + what);
    }
    std::string columnHeader(systemIndent);
    for (std::string_view label : columnHeaderLabels) columnHeader.append(label);
    const Line header = require(parser, what);
    if (header.text != columnHeader) refuse(header, "the column header line of " + what);
    for (int count = 0; count < emptyLinesAfterColumnHeader; ++count) {
        requireEmpty(parser, "an empty line after the column header of " + what);
    }
}

std::string hexLineExpectation(int hexNumber, int sectorNumber) {
    return "the line of hex " + wholeNumberText(hexNumber) + " of sector " + wholeNumberText(sectorNumber);
}

// The hex lines fill their hex where it stands: a hex made apart and moved into its place
// costs its three planets' texts twice over, for every one of a quadrant's hexes.
void readTerrainLine(Parser& parser, const Line& line, int hexNumber, int sectorNumber, MapHex& hex) {
    const auto expectation = [&] { return hexLineExpectation(hexNumber, sectorNumber); };
    Cursor cursor{piece(line.text, terrainIndent.size())};
    std::optional<NumberView> number = takeNumberItem(cursor);
    if (!number || !takeLiteral(cursor, blanks(terrainNameGap))) refuse(line, expectation());
    if (!isWhole(number->value, 1, hexesPerSector)) refuse(line, expectation());
    const int listedHex = static_cast<int>(number->value);
    if (listedHex != hexNumber) {
        const std::string found = "hex " + wholeNumberText(listedHex);
        throw ParseFailure{line.number,
                           listedHex < hexNumber
                               ? found + " appears a second time; expected hex " + wholeNumberText(hexNumber)
                               : "hex " + wholeNumberText(hexNumber) + " is missing; found " + found};
    }
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        if (sameText(cursor.rest, parser.terrainTexts[index])) {
            hex.terrainClass = static_cast<TerrainClass>(index);
            ++parser.terrainCounts[index];
            return;
        }
    }
    refuse(line, "one of the " + std::string(countWord(terrainClassCount)) + " terrain names after hex " +
                     wholeNumberText(hexNumber));
}

// A terrain line read by the columns the layout fixes for hex `hexNumber`: the indent, the
// sign's place, the hex number's digits, one blank, the gap, then a name, with nothing to
// search for. Whatever is not just that is left to readTerrainLine, which takes every
// line this takes the same way and says what is wrong with any other.
bool readTerrainColumns(Parser& parser, std::string_view text, int hexNumber, MapHex& hex) {
    constexpr std::size_t digitsAt = terrainIndent.size() + 1;
    const std::size_t digitCount = hexNumber < 10 ? 1 : hexNumber < 100 ? 2 : hexNumber < 1000 ? 3 : 4;
    const std::size_t gapAt = digitsAt + digitCount + 1;
    const std::size_t nameAt = gapAt + static_cast<std::size_t>(terrainNameGap);
    if (text.size() <= nameAt || !beginsWith(text, terrainIndent) || text[digitsAt - 1] != ' ' ||
        text[gapAt - 1] != ' ' ||
        std::memcmp(text.data() + gapAt, blankCharacters.data(), terrainNameGap) != 0) {
        return false;
    }
    // As many digits as the hex number has, and its value: no leading zero can pass.
    int listed = 0;
    for (std::size_t at = digitsAt; at < gapAt - 1; ++at) {
        const char character = text[at];
        if (character < '0' || character > '9') return false;
        listed = listed * 10 + (character - '0');
    }
    if (listed != hexNumber) return false;
    const std::string_view name = piece(text, nameAt);
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        if (sameText(name, parser.terrainTexts[index])) {
            hex.terrainClass = static_cast<TerrainClass>(index);
            ++parser.terrainCounts[index];
            return true;
        }
    }
    return false;
}

void readSystemLine(Parser& parser, const Line& line, int hexNumber, int sectorNumber, MapHex& hex) {
    const auto expectation = [&] {
        return hexLineExpectation(hexNumber, sectorNumber) + " (" + std::string(countWord(systemLineFields)) +
               " " + std::string(countWord(fieldWidth)) + "-place numbers)";
    };
    Cursor cursor{piece(line.text, systemIndent.size())};
    std::array<NumberView, systemLineFields> fields{};
    for (NumberView& field : fields) {
        std::optional<NumberView> value = takeField(cursor);
        if (!value) refuse(line, expectation());
        field = *value;
    }
    if (!cursor.rest.empty()) refuse(line, expectation());
    const float listedHex = fields[0].value;
    if (listedHex != static_cast<float>(hexNumber)) {
        const std::string found = "hex " + std::string(fields[0].text);
        throw ParseFailure{line.number,
                           listedHex < static_cast<float>(hexNumber) && listedHex >= 1
                               ? found + " appears a second time; expected hex " + wholeNumberText(hexNumber)
                               : "hex " + wholeNumberText(hexNumber) + " is missing; found " + found};
    }
    hex.kind = HexKind::System;
    for (std::size_t index = 0; index < 3; ++index) {
        const NumberView& value = fields[1 + 2 * index];
        const float moons = fields[2 + 2 * index].value;
        const bool present = moons >= 1 && moons <= 4;
        const bool absent = moons == 0 && value.value == 0;
        if ((!present && !absent) || (present && static_cast<int>(index) != hex.planetCount) ||
            (absent && index == 0)) {
            refuse(line, "a system of one to three planets with one to four moons each on the line of hex " +
                             wholeNumberText(hexNumber));
        }
        if (present) {
            hex.planets[index].planetValue.text.assign(value.text);
            hex.planets[index].planetValue.value = value.value;
            hex.planets[index].moonCount = static_cast<std::int64_t>(moons);
            ++hex.planetCount;
            parser.moons += hex.planets[index].moonCount;
        }
    }
}

void readHexLine(Parser& parser, MapSector& sector, int hexNumber) {
    const int sectorNumber = sector.sectorNumber;
    std::optional<Line> line = nextLine(parser.reader);
    if (!line) refuseEnd(parser, hexLineExpectation(hexNumber, sectorNumber));
    if (line->text.empty()) {
        const int following = emptyLinesAhead(parser);
        if (following != emptyLinesOfPageBreak - 1) {
            if (hexNumber > 1 && following == 0) {
                throw ParseFailure{line->number, "the hex lines of sector " + wholeNumberText(sectorNumber) +
                                                     " end after hex " + wholeNumberText(hexNumber - 1) +
                                                     "; expected the line of hex " +
                                                     wholeNumberText(hexNumber)};
            }
            refuse(*line, hexLineExpectation(hexNumber, sectorNumber) + " or a page break of " +
                              std::string(countWord(emptyLinesOfPageBreak)) +
                              " empty lines and a page header");
        }
        for (int count = 1; count < emptyLinesOfPageBreak; ++count) requireEmpty(parser, "an empty line");
        readPageHeader(parser, sectorNumber);
        line = require(parser, hexLineExpectation(hexNumber, sectorNumber));
    }
    MapHex& hex = sector.hexes[static_cast<std::size_t>(hexNumber - 1)];
    const std::string_view text = line->text;
    if (readTerrainColumns(parser, text, hexNumber, hex)) return;
    if (beginsWith(text, terrainIndent) && text.size() > terrainIndent.size() &&
        text[terrainIndent.size()] == ' ') {
        readTerrainLine(parser, *line, hexNumber, sectorNumber, hex);
    } else if (beginsWith(text, systemIndent)) {
        readSystemLine(parser, *line, hexNumber, sectorNumber, hex);
    } else {
        refuse(*line, hexLineExpectation(hexNumber, sectorNumber));
    }
}

ListedNumber readLabelledLine(Parser& parser, std::string_view indent, std::string_view label,
                              const std::string& expectation) {
    const Line line = require(parser, expectation);
    Cursor cursor{line.text};
    std::optional<NumberView> number;
    if (!takeLiteral(cursor, indent) || !takeLiteral(cursor, label) || !(number = takeNumberItem(cursor)) ||
        !cursor.rest.empty()) {
        refuse(line, expectation);
    }
    return listed(*number);
}

void checkCount(int lineNumber, const ListedNumber& listed, std::int64_t counted, const std::string& what,
                const std::string& where) {
    if (listed.value != static_cast<float>(counted)) {
        throw ParseFailure{lineNumber, where + " gives " + listed.text + " " + what +
                                           ", but the hex lines hold " + wholeNumberText(counted)};
    }
}

void readSectorSummary(Parser& parser, MapSector& sector, const SectorTally& tally) {
    const std::string sectorName = "sector " + wholeNumberText(sector.sectorNumber);
    for (int count = 0; count < emptyLinesBeforeSummary; ++count) {
        requireEmpty(parser,
                     "an empty line after hex " + wholeNumberText(hexesPerSector) + " of " + sectorName);
    }
    struct SummaryRow {
        std::string_view label;
        ListedNumber* listed;
        std::int64_t counted;
        const char* what;
    };
    const std::array<SummaryRow, 3> rows{{
        {parser.layout->summaryLabels[0], &sector.singleSystems, tally.systems, "systems"},
        {parser.layout->summaryLabels[1], &sector.binarySystems, tally.withSecondPlanet,
         "systems with a second planet"},
        {parser.layout->summaryLabels[2], &sector.tripleSystems, tally.withThirdPlanet,
         "systems with a third planet"},
    }};
    for (const SummaryRow& row : rows) {
        *row.listed =
            readLabelledLine(parser, labelIndent, row.label,
                             "the summary line \"" + std::string(row.label) + "\" of " + sectorName);
        checkCount(parser.reader.physicalLine, *row.listed, row.counted, row.what,
                   "the summary of " + sectorName);
    }
    for (int count = 0; count < emptyLinesAfterSummary; ++count) {
        requireEmpty(parser, "the " + wholeNumberText(emptyLinesAfterSummary) +
                                 " empty lines after the summary of " + sectorName);
    }
}

void readSector(Parser& parser, int sectorNumber) {
    MapSector& sector = parser.map.sectors.emplace_back();
    sector.sectorNumber = sectorNumber;
    readPageHeader(parser, sectorNumber);
    for (int hexNumber = 1; hexNumber <= hexesPerSector; ++hexNumber) readHexLine(parser, sector, hexNumber);
    SectorTally tally;
    for (const MapHex& hex : sector.hexes) {
        if (hex.kind != HexKind::System) continue;
        ++tally.systems;
        tally.withSecondPlanet += hex.planetCount >= 2;
        tally.withThirdPlanet += hex.planetCount >= 3;
    }
    readSectorSummary(parser, sector, tally);
    parser.quadrantTally.systems += tally.systems;
    parser.quadrantTally.withSecondPlanet += tally.withSecondPlanet;
    parser.quadrantTally.withThirdPlanet += tally.withThirdPlanet;
}

void readReport(Parser& parser, const Line& title) {
    Cursor cursor{title.text};
    std::optional<NumberView> quadrant;
    if (!takeLiteral(cursor, indentTo(parser.layout->reportTitleColumn)) ||
        !takeLiteral(cursor, reportTitle) || !(quadrant = takeNumberItem(cursor)) || !cursor.rest.empty()) {
        refuse(title, "the next sector's " + std::string(countWord(emptyLinesBeforeSector)) +
                          " empty lines and page header, or the title line \"" + std::string(reportTitle) +
                          "\" of the quadrant report");
    }
    if (quadrant->text != parser.map.quadrantNumber.text) {
        refuse(title, "the report for quadrant " + parser.map.quadrantNumber.text);
    }
    for (int count = 0; count < emptyLinesAfterReportTitle; ++count) {
        requireEmpty(parser, "an empty line after the report's title line");
    }
    ReportTotals& totals = parser.map.totals;
    struct ReportRow {
        std::string_view label;
        ListedNumber* listed;
        std::optional<std::int64_t> counted;
        const char* what;
    };
    const std::array<ReportRow, 5> rows{{
        {parser.layout->totalLabels[0], &totals.singleSystems, parser.quadrantTally.systems, "systems"},
        {parser.layout->totalLabels[1], &totals.binarySystems, parser.quadrantTally.withSecondPlanet,
         "systems with a second planet"},
        {parser.layout->totalLabels[2], &totals.tripleSystems, parser.quadrantTally.withThirdPlanet,
         "systems with a third planet"},
        {parser.layout->totalLabels[3], &totals.satellites, parser.moons, "moons"},
        {parser.layout->totalLabels[4], &totals.quadrantValue, std::nullopt, ""},
    }};
    for (const ReportRow& row : rows) {
        *row.listed = readLabelledLine(parser, labelIndent, row.label,
                                       "the report line \"" + std::string(row.label) + "\"");
        if (row.counted) {
            checkCount(parser.reader.physicalLine, *row.listed, *row.counted, row.what, "the report");
        }
    }
    const std::string heading = "\"" + std::string(terrainHeading) + "\"";
    for (int count = 0; count < emptyLinesBeforeTerrainHeading; ++count) {
        requireEmpty(parser, "an empty line before " + heading);
    }
    const Line headingLine = require(parser, "the report line " + heading);
    if (headingLine.text != std::string(labelIndent) + std::string(terrainHeading)) {
        refuse(headingLine, "the report line " + heading);
    }
    for (int count = 0; count < emptyLinesAfterTerrainHeading; ++count) {
        requireEmpty(parser, "an empty line after " + heading);
    }
    for (std::size_t index = 0; index < terrainClassCount; ++index) {
        const TerrainClass terrainClass = static_cast<TerrainClass>(index);
        const std::string_view label = terrainReportLabel(terrainClass, parser.map.destination);
        totals.terrainCounts[index] =
            readLabelledLine(parser, labelIndent, label, "the report line \"" + std::string(label) + "\"");
        checkCount(parser.reader.physicalLine, totals.terrainCounts[index], parser.terrainCounts[index],
                   "hexes of " + std::string(terrainRow(terrainClass).displayName), "the report");
    }
}

void readQuadrant(Parser& parser) {
    for (int count = 0; count < emptyLinesBeforeSector; ++count) {
        requireEmpty(parser, "an empty line: a listing written by korvanth begins with " +
                                 std::string(countWord(emptyLinesBeforeSector)) +
                                 " empty lines and a page header");
    }
    for (int sectorNumber = 1;; ++sectorNumber) {
        readSector(parser, sectorNumber);
        for (int count = 0; count < emptyLinesBeforeReport; ++count) {
            requireEmpty(parser, "an empty line before the next sector or the quadrant report");
        }
        const Line next = require(parser, "the next sector or the quadrant report");
        if (!next.text.empty()) {
            readReport(parser, next);
            break;
        }
        for (int count = emptyLinesBeforeReport + 2; count <= emptyLinesBeforeSector; ++count) {
            requireEmpty(parser, "the " + std::string(ordinalWord(static_cast<std::size_t>(count))) +
                                     " empty line before sector " + wholeNumberText(sectorNumber + 1));
        }
        if (sectorNumber == maxSectors) {
            throw ParseFailure{parser.reader.physicalLine, "a quadrant has at most " +
                                                               std::string(countWord(maxSectors)) +
                                                               " sectors; expected the quadrant report"};
        }
    }
}

// After a report: true when another listing follows, as when a printer stream was
// captured over several runs or disc files were joined. It starts as every listing does,
// with its empty lines and a page header; anything else after a report is refused.
bool anotherListingFollows(Parser& parser, bool several) {
    const ReaderMark afterReport = mark(parser.reader);
    const int empty = emptyLinesAhead(parser);
    for (int count = 0; count < empty; ++count) nextLine(parser.reader);
    const std::optional<Line> next = nextLine(parser.reader);
    if (!next) return false;
    if (several && empty == emptyLinesBeforeSector && next->text.starts_with(labelIndent) &&
        next->text.substr(labelIndent.size()).starts_with(quadrantLabel)) {
        restore(parser.reader, afterReport);
        return true;
    }
    refuse(*next, several ? "the end of the listing after the quadrant report, or " +
                                std::string(countWord(emptyLinesBeforeSector)) +
                                " empty lines and the page header of a further listing"
                          : std::string("the end of the listing after the quadrant report"));
}

// Out of line: the web engine catches the refusals here by this function's name.
__attribute__((noinline)) ListingsParse parse(std::string_view bytes, bool several) {
    ListingsParse result;
    if (bytes.empty()) {
        result.error = {1, "the file is empty; expected a listing written by korvanth"};
        return result;
    }
    LineReader reader;
    reader.bytes = bytes;
    try {
        for (;;) {
            // Each listing is read and checked on its own, its numbers against its report.
            Parser parser;
            parser.reader = std::move(reader);
            parser.map.sectors.reserve(maxSectors);
            const std::size_t start = parser.reader.offset;
            readQuadrant(parser);
            result.runs.push_back(std::move(parser.map));
            result.runBytes.push_back(piece(bytes, start, parser.reader.offset - start));
            const bool more = anotherListingFollows(parser, several);
            if (more && result.runs.size() == maxListingsInAFile) {
                throw ParseFailure{parser.reader.physicalLine + 1, "a file holds at most " +
                                                                       wholeNumberText(maxListingsInAFile) +
                                                                       " listings; expected its end"};
            }
            reader = std::move(parser.reader);
            if (!more) break;
        }
    } catch (const ParseFailure& failure) {
        result.runs.clear();
        result.runBytes.clear();
        result.error = {failure.lineNumber, failure.message};
        return result;
    }
    // Whatever follows the last report (empty lines only) is the last run's.
    const std::string_view& last = result.runBytes.back();
    result.runBytes.back() = piece(bytes, static_cast<std::size_t>(last.data() - bytes.data()));
    result.ok = true;
    return result;
}

}  // namespace

ListingsParse parseListings(std::string_view bytes) { return parse(bytes, true); }

std::optional<float> listedFieldValue(std::string_view digits) {
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // The field as a line holds it: right-aligned in its places, or "%" and every digit.
    std::string field = digits.size() <= fieldWidth ? std::string(fieldWidth - digits.size(), ' ') : "%";
    field += digits;
    Cursor cursor{field};
    const std::optional<NumberView> read = takeField(cursor);
    if (!read || !cursor.rest.empty()) return std::nullopt;
    return read->value;
}

std::optional<float> listedItemValue(std::string_view text) {
    if (text.empty() || text.find(' ') != std::string_view::npos) return std::nullopt;
    // The item as a line holds it: its sign position, the number and one blank.
    std::string item = text[0] == '-' ? "" : " ";
    item += text;
    item += ' ';
    Cursor cursor{item};
    const std::optional<NumberView> read = takeNumberItem(cursor);
    if (!read || !cursor.rest.empty() || read->text != text) return std::nullopt;
    return read->value;
}

ListingParse parseListing(std::string_view bytes) {
    ListingsParse listings = parse(bytes, false);
    ListingParse result;
    result.ok = listings.ok;
    result.error = std::move(listings.error);
    if (result.ok) result.map = std::move(listings.runs.front());
    return result;
}

std::size_t largestListingsFile() { return largestListingBytes() * maxListingsInAFile; }

std::string listingsFileTooLarge(std::string_view name) {
    return std::string(name) + " is larger than " + wholeNumberText(maxListingsInAFile) +
           " of the largest listings korvanth writes (" + wholeNumberText(largestListingsFile()) +
           " bytes at most)";
}

std::string listingRefused(std::string_view name, const ListingError& error) {
    return std::string(name) + ": line " + wholeNumberText(error.lineNumber) + ": " + error.message;
}

}  // namespace korvanth
