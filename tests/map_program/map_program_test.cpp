// The korvanth-map program as a user runs it: what it writes where, its exports, its
// refusals and how it leaves an existing output folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "map/data_export.h"
#include "map_program/map_command.h"
#include "support/listing_lines.h"
#include "support/listing_run.h"
#include "support/program_launch.h"

namespace korvanth {
namespace {

namespace fs = std::filesystem;
using testing::folderContents;
using testing::runMap;
using testing::TempFolder;

// Runs produce with the same second argument on each call, so two listings differ just by the
// settings passed in. The noSeed expectations rest on that argument: it has to be one that no
// program start leads to. Changing it can turn those messages into a found seed.
std::string listingOf(float sectors, Destination destination = Destination::DiscFile, float lowestValue = 23,
                      float highestValue = 73) {
    testing::ListingSettings settings = testing::discSettings(sectors);
    settings.destination = destination;
    settings.lowestValue = lowestValue;
    settings.highestValue = highestValue;
    testing::ListingRun run;
    return run.produce(settings, 0x2468AC);
}

// What korvanth-map says of a listing that no program start writes.
const std::string noSeed =
    "no seed repeats it: it is not the first quadrant after a program start, or it was changed";

// Splits at LF and drops one CR before it, so listings and exports with either line ending give
// the same strings. Blank lines inside the text stay as empty strings, but a final line break adds
// none: "a\r\n\r\nb\r\n" gives "a", "", "b". The row counts below depend on that.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a line break runs to the end of the text; start then moves one past
        // the size and the loop ends.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        result.push_back(line);
        start = end + 1;
    }
    return result;
}

// Splits one CSV row at its commas, with no notion of quoting, so it fits rows whose cells hold no
// comma. Empty cells are kept, even the last: "a,," gives three fields. A system's row ends in an
// empty terrain cell and still has to count 16.
std::vector<std::string> fields(const std::string& row) {
    // Starts with one empty field, so result.back() is valid from the first character and an empty
    // row gives one empty field.
    std::vector<std::string> result(1);
    for (char character : row) {
        if (character == ',') {
            result.emplace_back();
        } else {
            result.back() += character;
        }
    }
    return result;
}

// Runs the program in the temporary folder with relative names, so the paths in its messages are
// short and the same wherever the test runs. Later steps reuse the folders that earlier ones
// wrote.
TEST(MapProgram, WritesPicturesAndIndexBesideTheListingByDefaultAndSaysWhere) {
    TempFolder folder;
    testing::writeWholeFile(folder.file("Quad.Dat"), listingOf(2));
    const testing::RunResult result = runMap({"Quad.Dat"}, folder.path);
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    // Standard output stays empty on a normal conversion; the report of what was written goes to
    // standard error.
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors,
              "korvanth-map: 2 sectors of quadrant 1 -> Quad-map/index.html, " + noSeed + "\n");
    // The comparison is exact: an extra file, such as an export nobody asked for, fails it just as
    // a missing one does. The two sector files follow from the two sectors of the listing.
    EXPECT_EQ(folderContents(folder.path / "Quad-map"),
              (std::vector<std::string>{"index.html", "overview.svg", "sector-1.svg", "sector-2.svg"}));
    // One sector checks the singular in the message, and the slash after maps checks that the path
    // shown is maps/index.html and not maps//index.html.
    testing::writeWholeFile(folder.file("one.dat"), listingOf(1));
    EXPECT_EQ(runMap({"-o", "maps/", "one.dat"}, folder.path).errors,
              "korvanth-map: 1 sector of quadrant 1 -> maps/index.html, " + noSeed + "\n");
    // Gives the index page's seed section from its opening tag up to, but without, its closing
    // tag, or an empty string when the page has no such section. It reads the file anew on each
    // call, so the second call sees the page that the --no-seed run wrote over the first.
    const auto seedParagraph = [&] {
        const std::string index = testing::readWholeFile(folder.file("maps/index.html"));
        const std::size_t at = index.find("<section id=\"seed\">");
        return at == std::string::npos ? std::string() : index.substr(at, index.find("</section>", at) - at);
    };
    EXPECT_EQ(seedParagraph(),
              "<section id=\"seed\"><h2>Seed</h2><p>No seed repeats it: it is not the first "
              "quadrant after a program start, or it was changed.</p>");
    // Without the search the message ends after the path, and the page drops the whole section
    // instead of saying that no seed was found.
    EXPECT_EQ(runMap({"--no-seed", "-o", "maps/", "one.dat"}, folder.path).errors,
              "korvanth-map: 1 sector of quadrant 1 -> maps/index.html\n");
    EXPECT_EQ(seedParagraph(), "");
    // Quad-map is already there from the first run, so this also converts into an existing folder;
    // --quiet silences the report but leaves the exit status at 0.
    const testing::RunResult quiet = runMap({"--quiet", "Quad.Dat"}, folder.path);
    EXPECT_EQ(quiet.exitStatus, 0);
    EXPECT_EQ(quiet.errors, "");
    // Called directly, with no program run. Just the extension of the last path component is cut:
    // the dot in run.7 belongs to a folder and has to stay. A name without an extension simply
    // gets -map added.
    EXPECT_EQ(defaultOutputFolder("maps/run.7/Quad.Dat"), "maps/run.7/Quad-map");
    EXPECT_EQ(defaultOutputFolder("quadrant"), "quadrant-map");
}

// Exports one listing under both numberings, checks chosen rows against places worked out by hand,
// then checks the planet and terrain cells of the whole row-numbered file.
TEST(MapProgram, CsvHasOneRowPerHexWithItsPlaceOnTheMap) {
    TempFolder folder;
    testing::writeWholeFile(folder.file("q.txt"), listingOf(2));
    ASSERT_EQ(runMap({"--csv", "-o", "rows", "q.txt"}, folder.path).exitStatus, 0);
    ASSERT_EQ(runMap({"--csv", "--numbering", "columns", "-o", "columns", "q.txt"}, folder.path).exitStatus,
              0);
    const std::vector<std::string> byRows = lines(testing::readWholeFile(folder.file("rows/quadrant.csv")));
    const std::vector<std::string> byColumns =
        lines(testing::readWholeFile(folder.file("columns/quadrant.csv")));
    // One header line plus 32 x 32 = 1024 hexes for each of two sectors, 2049 lines. It is an
    // ASSERT because the fixed row indexes below would otherwise read past the end.
    ASSERT_EQ(byRows.size(), 1u + 2 * 1024);
    EXPECT_EQ(byRows[0],
              "quadrant,sector,hex,coordinate,subsector,column,row,kind,planets,planet1Value,planet1Moons,"
              "planet2Value,planet2Moons,planet3Value,planet3Moons,terrain");
    // One line of the file with the start expected of it under each numbering. Hex 37 shows the
    // difference: 36 = 1 x 32 + 4, so it is column 5, row 2 (0502) by rows, but column 2, row 5
    // (0205) by columns.
    struct Place {
        std::size_t row;  // in the file
        const char* rowsPlace;
        const char* columnsPlace;
    };
    // Hexes 1, 9, 32, 33, 37 and 1024 of sector 1, then hex 1 of sector 2: the coordinate
    // is column and row whatever the numbering, the subsectors are lettered row by row.
    for (const Place& place : {Place{1, "1,1,1,0101,A,1,1,", "1,1,1,0101,A,1,1,"},
                               Place{9, "1,1,9,0901,B,9,1,", "1,1,9,0109,E,1,9,"},
                               Place{32, "1,1,32,3201,D,32,1,", "1,1,32,0132,M,1,32,"},
                               Place{33, "1,1,33,0102,A,1,2,", "1,1,33,0201,A,2,1,"},
                               Place{37, "1,1,37,0502,A,5,2,", "1,1,37,0205,A,2,5,"},
                               Place{1024, "1,1,1024,3232,P,32,32,", "1,1,1024,3232,P,32,32,"},
                               Place{1025, "1,2,1,0101,A,1,1,", "1,2,1,0101,A,1,1,"}}) {
        // rfind with position 0 tests for a prefix. The prefixes end in a comma so that the last
        // number has to match whole: row 1 is not taken for row 10. The subsector letters come
        // from blocks of 8 by 8 hexes, four to a line: column 9, row 1 is B, column 1, row 9 is E.
        EXPECT_EQ(byRows[place.row].rfind(place.rowsPlace, 0), 0u) << byRows[place.row];
        EXPECT_EQ(byColumns[place.row].rfind(place.columnsPlace, 0), 0u) << byColumns[place.row];
    }
    int systems = 0;
    // Begins at 1 to pass over the header.
    for (std::size_t row = 1; row < byRows.size(); ++row) {
        const std::vector<std::string> cells = fields(byRows[row]);
        // The cell indexes below go up to 15, so a short row has to stop the test here.
        ASSERT_EQ(cells.size(), 16u) << byRows[row];
        // A planet's value and moons are both there or both empty, planet 1 to the count.
        int planets = 0;
        // Planet values stand in cells 9, 11 and 13 and their moons in 10, 12 and 14, hence the
        // step of two from 9.
        for (std::size_t planet = 0; planet < 3; ++planet) {
            const bool value = !cells[9 + 2 * planet].empty();
            EXPECT_EQ(value, !cells[10 + 2 * planet].empty()) << byRows[row];
            if (value) {
                // The count so far has to equal the planet's index, which rules out gaps: with
                // planet 1 empty and planet 2 filled, planets is still 0 while planet is 1, and
                // the check fails.
                EXPECT_EQ(planets, static_cast<int>(planet)) << byRows[row];
                ++planets;
            }
        }
        // The kind decides which cells are filled: a system has a planet count of one or more and
        // no terrain, and a terrain hex has the count 0, no planet cells and a terrain name.
        if (cells[7] == "system") {
            ++systems;
            EXPECT_EQ(std::stoi(cells[8]), planets) << byRows[row];
            EXPECT_GE(planets, 1) << byRows[row];
            EXPECT_EQ(cells[15], "");
        } else {
            EXPECT_EQ(cells[7], "terrain");
            EXPECT_EQ(cells[8], "0");
            EXPECT_EQ(planets, 0) << byRows[row];
            EXPECT_FALSE(cells[15].empty());
        }
    }
    // Keeps the loop from passing on a listing with no systems at all, where the checks on planets
    // would have nothing to look at.
    EXPECT_GT(systems, 100);
}

// Lets Python's json module read the export, so its validity is judged by a parser other than the
// project's own, and recounts the totals from the hexes.
TEST(MapProgram, JsonIsValidAndHoldsEveryHexAndTheTotals) {
    const std::string python = testing::findOnPath("python3");
    if (python.empty()) GTEST_SKIP() << "python3 is not installed";
    TempFolder folder;
    // A printer listing, so the destination in the export has to differ from the disc file that
    // the other tests use by default.
    testing::writeWholeFile(folder.file("q.dat"), listingOf(3, Destination::Printer));
    ASSERT_EQ(runMap({"--json", "-o", "out", "q.dat"}, folder.path).exitStatus, 0);
    // The format version is taken from the header, so raising it there needs no change here. Three
    // sectors give 3 x 1024 = 3072 hexes, and index 36 is hex 37, the same 0502 as in the CSV
    // test. The function n lists a hex's planet keys in file order, so both their names and their
    // order are checked: planet1Value, planet1Moons, planet2Value and so on.
    const std::string check =
        "import json,sys\n"
        "d=json.load(open('out/quadrant.json'))\n"
        "assert d['formatVersion']==" +
        std::to_string(exportFormatVersion) +
        " and d['destination']=='printer' and d['numbering']=='rows'\n"
        "assert d['quadrant']==1\n"
        "assert [s['sector'] for s in d['sectors']]==[1,2,3]\n"
        "hexes=[h for s in d['sectors'] for h in s['hexes']]\n"
        "assert len(hexes)==3072 and [h['hex'] for h in d['sectors'][1]['hexes']]==list(range(1,1025))\n"
        "assert d['sectors'][0]['hexes'][36]['coordinate']=='0502' and hexes[36]['subsector']=='A'\n"
        "systems=[h for h in hexes if h['kind']=='system']\n"
        "assert len(systems)==d['totals']['systems']==sum(s['systems'] for s in d['sectors'])\n"
        "assert sum(1 for h in systems if h['planets']>=2)==d['totals']['systemsWithSecondPlanet']\n"
        "assert sum(1 for h in systems if h['planets']==3)==d['totals']['systemsWithThirdPlanet']\n"
        "n=lambda h:[k for k in h if k.startswith('planet') and k!='planets']\n"
        "assert all(n(h)==[f'planet{p}{f}' for p in range(1,h['planets']+1) for f in ('Value','Moons')]"
        " for h in systems)\n"
        "assert sum(h[f'planet{p}Moons'] for h in systems for p in range(1,h['planets']+1))"
        "==d['totals']['moons']\n"
        "assert all('terrain' not in h for h in systems) and not any(n(h) for h in hexes if "
        "h['kind']=='terrain')\n"
        "t=d['totals']['terrainHexes']\n"
        "assert len(t)==16 and sum(t.values())+len(systems)==3072\n"
        "assert sum(1 for h in hexes if h.get('terrain')=='Wormhole')==t['Wormhole']\n"
        "assert list(d['totals']['terrainLabels'])==list(t)\n"
        "print('ok')\n";
    testing::writeWholeFile(folder.file("check.py"), check);
    // Runs in the temporary folder because the script opens out/quadrant.json by a relative path.
    // A failed assert ends Python before it prints ok, and its traceback then appears through
    // result.errors.
    const testing::RunResult result = testing::runCommand({python, "check.py"}, folder.path);
    EXPECT_EQ(result.output, "ok\n") << result.errors;
}

// Compares planet values as whole numbers in Python, whose integers have no upper limit, so a
// digit lost to rounding or to a fixed-width integer in either export shows up.
TEST(MapProgram, ValuesBeyondAnyIntegerKeepEveryDigitInTheExports) {
    const std::string python = testing::findOnPath("python3");
    if (python.empty()) GTEST_SKIP() << "python3 is not installed";
    TempFolder folder;
    // The range runs from above the largest signed 64-bit integer (about 9.22e18) to just under
    // the largest float (about 3.4028e38). The float nearest to 1e19 is 9999999980506447872, which
    // is why the script uses that number as its lower bound.
    testing::writeWholeFile(folder.file("q.dat"), listingOf(1, Destination::DiscFile, 1e19f, 3.4e38f));
    const testing::RunResult result = runMap({"--csv", "--json", "-o", "out", "q.dat"}, folder.path);
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    // The listing's own "%" fields, the CSV values and the JSON values hold the same digits.
    const std::string check =
        "import csv,json,re\n"
        "listed=[int(v) for v in re.findall(r'%([0-9]+)',open('q.dat').read())]\n"
        "rows=list(csv.DictReader(open('out/quadrant.csv',newline='')))\n"
        "inCsv=[int(r[f'planet{p}Value']) for r in rows if r['kind']=='system' for p in "
        "range(1,int(r['planets'])+1)]\n"
        "d=json.load(open('out/quadrant.json'))\n"
        "inJson=[h[f'planet{p}Value'] for h in d['sectors'][0]['hexes'] if h['kind']=='system'"
        " for p in range(1,h['planets']+1)]\n"
        "assert inCsv==inJson and all(type(v) is int for v in inJson)\n"
        "assert sorted(listed)==sorted(inCsv) and min(inCsv)>=9999999980506447872\n"
        "assert max(len(str(v)) for v in inCsv)==39\n"
        "assert d['totals']['planetValueSum']=='INF'\n"
        "print('ok')\n";
    // In the script, CSV and JSON values are compared in order, as both follow the hexes. Those
    // found in the listing are compared sorted, so its own layout of them does not matter. The
    // expected sum is the string INF and not a number, while the single values stay integers; the
    // 39 digits show that the top of the range was reached.
    testing::writeWholeFile(folder.file("check.py"), check);
    const testing::RunResult checked = testing::runCommand({python, "check.py"}, folder.path);
    EXPECT_EQ(checked.output, "ok\n") << checked.errors;
}

TEST(MapProgram, RefusedListingLeavesNoOutputAndExitsWithOne) {
    TempFolder folder;
    std::string listing = listingOf(1);
    // Cutting the text in half leaves a good beginning and a missing end, so the refusal comes
    // from a listing that starts out well and not from an unknown format.
    listing.resize(listing.size() / 2);
    testing::writeWholeFile(folder.file("cut.dat"), listing);
    const testing::RunResult result = runMap({"--csv", "--json", "cut.dat"}, folder.path);
    EXPECT_EQ(result.exitStatus, 1);
    // The message has to start with the file and a line; the line number itself is left open,
    // since it depends on where the cut falls.
    EXPECT_EQ(result.errors.rfind("korvanth-map: cut.dat: line ", 0), 0u) << result.errors;
    // No -o was given, so output would have gone to cut-map beside the listing. Its absence shows
    // that the folder is not left behind even when empty.
    EXPECT_EQ(folderContents(folder.path), (std::vector<std::string>{"cut.dat"}));
}

// A listing that cannot be opened gives the same exit status as one that is refused, 1, and the
// message repeats the name as it was typed.
TEST(MapProgram, MissingListingIsReportedWithExitOne) {
    TempFolder folder;
    const testing::RunResult result = runMap({"absent.dat"}, folder.path);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.errors.find("cannot read absent.dat"), std::string::npos) << result.errors;
}

// Sends a bad listing and then a good one into the same folder. The order matters: the first run
// has to leave the prepared files as they are, and the second then has to tell the map's own files
// from the user's.
TEST(MapProgram, ExistingFolderChangesOnlyWhenTheConversionSucceeds) {
    TempFolder folder;
    const fs::path out = folder.path / "out";
    fs::create_directory(out);
    testing::writeWholeFile((out / "notes.txt").string(), "the game master's notes");
    testing::writeWholeFile((out / "index.html").string(), "old index");
    // One sector is converted below, so nothing writes this name again. It stands for a leftover
    // of a larger map, which a successful run has to remove.
    testing::writeWholeFile((out / "sector-9.svg").string(), "a sector of an older quadrant");
    testing::writeWholeFile(folder.file("bad.dat"), "not a listing\r\n");
    testing::writeWholeFile(folder.file("good.dat"), listingOf(1));

    EXPECT_EQ(runMap({"-o", "out", "bad.dat"}, folder.path).exitStatus, 1);
    EXPECT_EQ(folderContents(out), (std::vector<std::string>{"index.html", "notes.txt", "sector-9.svg"}));
    // The list of names alone would not notice an index.html rewritten in place, so its content is
    // checked as well.
    EXPECT_EQ(testing::readWholeFile((out / "index.html").string()), "old index");

    EXPECT_EQ(runMap({"-o", "out", "--csv", "good.dat"}, folder.path).exitStatus, 0);
    // sector-9.svg is gone while notes.txt stays: old map files are cleared away, and a file with
    // a name the program does not use is kept.
    EXPECT_EQ(folderContents(out), (std::vector<std::string>{"index.html", "notes.txt", "overview.svg",
                                                             "quadrant.csv", "sector-1.svg"}));
    EXPECT_EQ(testing::readWholeFile((out / "notes.txt").string()), "the game master's notes");
    EXPECT_NE(testing::readWholeFile((out / "index.html").string()), "old index");
    // No staging folder is left behind.
    EXPECT_EQ(folderContents(folder.path), (std::vector<std::string>{"bad.dat", "good.dat", "out"}));
}

// Checks that the link itself survives, that the new files land in its target, and that the target
// keeps its own files, its subfolder and its identity.
TEST(MapProgram, OutputThroughALinkGoesIntoTheFolderItLeadsTo) {
    TempFolder folder;
    const fs::path real = folder.path / "real";
    fs::create_directory(real);
    fs::create_directory(real / "campaign");
    testing::writeWholeFile((real / "notes.txt").string(), "the game master's notes");
    testing::writeWholeFile((real / "campaign" / "turn1.txt").string(), "turn one");
    // The link text is relative and is resolved from the folder that holds the link, so it leads
    // to the folder real beside it.
    fs::create_directory_symlink("real", folder.path / "link");
    testing::writeWholeFile(folder.file("good.dat"), listingOf(2));
    // The word struct is needed here, since the function stat hides the type of the same name.
    struct stat before {};
    ASSERT_EQ(::stat(real.c_str(), &before), 0);

    const testing::RunResult result = runMap({"-o", "link", "good.dat"}, folder.path);
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    // An ASSERT, because read_symlink on the next line throws if the path is no longer a link.
    ASSERT_TRUE(fs::is_symlink(folder.path / "link"));
    EXPECT_EQ(fs::read_symlink(folder.path / "link"), "real");
    EXPECT_EQ(folderContents(real),
              (std::vector<std::string>{"campaign", "index.html", "notes.txt", "overview.svg", "sector-1.svg",
                                        "sector-2.svg"}));
    EXPECT_EQ(testing::readWholeFile((real / "notes.txt").string()), "the game master's notes");
    EXPECT_EQ(testing::readWholeFile((real / "campaign" / "turn1.txt").string()), "turn one");
    // The user's folder is the same folder, not a new one put in its place.
    struct stat after {};
    ASSERT_EQ(::stat(real.c_str(), &after), 0);
    // A folder built elsewhere and renamed into place would have another inode number, even with
    // the same name and content.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(folderContents(folder.path), (std::vector<std::string>{"good.dat", "link", "real"}));
}

// A dangling link is refused instead of having its target created: neither gone nor anything else
// new may appear in the folder.
TEST(MapProgram, LinkThatLeadsNowhereIsRefused) {
    TempFolder folder;
    fs::create_directory_symlink("gone", folder.path / "link");
    testing::writeWholeFile(folder.file("good.dat"), listingOf(1));
    const testing::RunResult result = runMap({"-o", "link", "good.dat"}, folder.path);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.errors.find("link is a link to a folder that does not exist"), std::string::npos)
        << result.errors;
    // is_symlink looks at the link and not at what it leads to, so it holds for a dangling link,
    // where exists would be false.
    EXPECT_TRUE(fs::is_symlink(folder.path / "link"));
    EXPECT_EQ(folderContents(folder.path), (std::vector<std::string>{"good.dat", "link"}));
}

// Puts an obstacle in the way of one output file and checks that the others are not written
// either, so the user is not left with half of a new map.
TEST(MapProgram, FolderInThePlaceOfAFileStopsTheWholeCommit) {
    TempFolder folder;
    const fs::path out = folder.path / "out";
    // Makes out and, inside it, a folder with the name of an output file. The listing needs two
    // sectors, or sector-2.svg would not be among the files to write.
    fs::create_directories(out / "sector-2.svg");
    testing::writeWholeFile((out / "index.html").string(), "old index");
    testing::writeWholeFile(folder.file("good.dat"), listingOf(2));
    const testing::RunResult result = runMap({"-o", "out", "good.dat"}, folder.path);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.errors.find("cannot replace out/sector-2.svg: it is a folder"), std::string::npos)
        << result.errors;
    // Neither overview.svg nor sector-1.svg is there and index.html keeps its old text, although
    // nothing stood in the way of those three.
    EXPECT_EQ(folderContents(out), (std::vector<std::string>{"index.html", "sector-2.svg"}));
    EXPECT_EQ(testing::readWholeFile((out / "index.html").string()), "old index");
}

TEST(MapProgram, TrailingSlashNamesTheSameFolder) {
    // Three spellings of one folder, tried with it missing and with it present, six runs in total.
    // Each run has its own temporary folder, so nothing written by one makes the folder exist for
    // the next.
    for (const char* name : {"out/", "out//", "./out/."}) {
        for (const bool exists : {false, true}) {
            SCOPED_TRACE(std::string(name) + (exists ? " existing" : " new"));
            TempFolder folder;
            if (exists) fs::create_directory(folder.path / "out");
            testing::writeWholeFile(folder.file("good.dat"), listingOf(1));
            const testing::RunResult result = runMap({"-o", name, "good.dat"}, folder.path);
            EXPECT_EQ(result.exitStatus, 0) << result.errors;
            EXPECT_EQ(folderContents(folder.path / "out"),
                      (std::vector<std::string>{"index.html", "overview.svg", "sector-1.svg"}));
            // Rules out a second folder beside out, for instance one made from a path whose last
            // component is empty or a dot.
            EXPECT_EQ(folderContents(folder.path), (std::vector<std::string>{"good.dat", "out"}));
        }
    }
}

// An ordinary file at the output path is neither replaced nor changed; the run ends with 1 and
// names it.
TEST(MapProgram, OutputThatIsAFileIsRefused) {
    TempFolder folder;
    testing::writeWholeFile(folder.file("good.dat"), listingOf(1));
    testing::writeWholeFile(folder.file("taken"), "a file");
    const testing::RunResult result = runMap({"-o", "taken", "good.dat"}, folder.path);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.errors.find("taken exists and is not a folder"), std::string::npos) << result.errors;
    EXPECT_EQ(testing::readWholeFile(folder.file("taken")), "a file");
}

// Pipes korvanth straight into korvanth-map, then makes the same listing as a file and expects the
// same output, so the way a listing arrives leaves no trace in the maps.
TEST(MapProgram, ReadsAScriptedRunFromStandardInput) {
    TempFolder folder;
    const std::string korvanth = KORVANTH_BINARY;
    const std::string map = KORVANTH_MAP_BINARY;
    // The shell gives the exit status of the last command in a pipe, which is korvanth-map. The
    // program paths are in single quotes so that spaces in them do not split the command. A
    // listing read from - has no name to derive a folder from, hence the -o.
    const testing::RunResult piped = testing::runCommand(
        {"/bin/sh", "-c",
         "'" + korvanth + "' --seed 12:00:00 --sectors 2 --output - | '" + map + "' --csv -o maps -"},
        folder.path);
    ASSERT_EQ(piped.exitStatus, 0) << piped.errors;
    // The seed the listing was made at is found, and the time of day given is one of
    // the many that give its state: the earliest.
    EXPECT_EQ(piped.errors,
              "korvanth-map: 2 sectors of quadrant 1 -> maps/index.html, made at seed 00:10:11.05\n"
              "korvanth-map:   again: korvanth --seed 00:10:11.05 --quadrant 1 --sectors 2 --lowest 23 "
              "--highest 73\n"
              "korvanth-map:   on the web page: "
              "#seed=00:10:11.05&quadrant=1&sectors=2&lowest=23&highest=73&style=S\n");
    EXPECT_NE(
        testing::readWholeFile((folder.path / "maps" / "index.html").string())
            .find(
                "<section id=\"seed\"><h2>Seed</h2><p>Made at seed 00:10:11.05. The same listing again: "
                "<code>korvanth --seed 00:10:11.05 --quadrant 1 --sectors 2 --lowest 23 --highest 73</code>, "
                "or korvanth's web page with the address ending <code>#seed=00:10:11.05&amp;quadrant=1&amp;"
                "sectors=2&amp;lowest=23&amp;highest=73&amp;style=S</code>.</p></section>"),
        std::string::npos);
    // Uses the seed and sector count of the piped run; a difference in either would make the
    // comparison of the two folders below meaningless.
    ASSERT_EQ(testing::runCommand({korvanth, "--seed", "12:00:00", "--sectors", "2", "--output", "Quad.Dat"},
                                  folder.path)
                  .exitStatus,
              0);
    ASSERT_EQ(runMap({"--csv", "-o", "direct", "Quad.Dat"}, folder.path).exitStatus, 0);
    const std::vector<std::string> written = folderContents(folder.path / "maps");
    EXPECT_EQ(written, (std::vector<std::string>{"index.html", "overview.svg", "quadrant.csv", "sector-1.svg",
                                                 "sector-2.svg"}));
    EXPECT_EQ(folderContents(folder.path / "direct"), written);
    // Compares the files byte for byte, index.html included, so the page may not contain the
    // listing's name or the output folder. Testing == inside EXPECT_TRUE makes a failure print the
    // file name and not both files whole.
    for (const std::string& name : written) {
        EXPECT_TRUE(testing::readWholeFile((folder.path / "maps" / name).string()) ==
                    testing::readWholeFile((folder.path / "direct" / name).string()))
            << name;
    }

    const testing::RunResult refused =
        testing::runCommand({"/bin/sh", "-c", "echo 'not a listing' | '" + map + "' -o cut -"}, folder.path);
    EXPECT_EQ(refused.exitStatus, 1);
    // With no file name to give, the message says standard input in its place, and still counts
    // lines from 1.
    EXPECT_EQ(refused.errors.rfind("korvanth-map: standard input: line 1: ", 0), 0u) << refused.errors;
    EXPECT_FALSE(fs::exists(folder.path / "cut"));
}

TEST(MapProgram, HelpVersionAndAWrongCommandLine) {
    TempFolder folder;
    // Help asked for is a result and not an error: it goes to standard output with status 0. The
    // text is compared whole, so a new or reworded option needs its change here too.
    const testing::RunResult help = runMap({"--help"}, folder.path);
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.output,
              "Usage: korvanth-map [options] LISTING\n"
              "Draws the hex maps of a listing written by korvanth (disc file or captured printer\n"
              "stream) and exports its data. A LISTING of - is read from standard input, with -o.\n"
              "\n"
              "  -o, --output DIR      write into DIR (default: the listing's name without its\n"
              "                        extension, plus -map)\n"
              "      --numbering rows|columns\n"
              "                        number the hexes row by row (default) or column by column\n"
              "      --labels numbers|ccrr|both\n"
              "                        label each hex with its number, its column-row\n"
              "                        coordinate (0502: column 5, row 2) or both (default)\n"
              "      --mono            draw in black and white: terrain told apart by symbol and\n"
              "                        pattern, the index page printed so by default\n"
              "      --csv             also write quadrant.csv, one row per hex\n"
              "      --json            also write quadrant.json, nested by sector, with the totals\n"
              "      --png             also write sector-N.png and overview.png, with their hex\n"
              "                        grid for a virtual tabletop in grid.json\n"
              "      --hex-pixels N    a hex N pixels across its flats in the PNGs (default 100)\n"
              "      --pdf             also write quadrant.pdf, the pages index.html prints\n"
              "      --paper a4|letter\n"
              "                        the PDF's paper (default a4)\n"
              "      --pages LIST      put only these pages in the PDF: overview, totals, N,\n"
              "                        N:L or N:* joined by commas (2,2:F)\n"
              "      --campaign FILE   draw the campaign in FILE over the maps\n"
              "      --player NAME     write the maps as player NAME of the campaign sees them\n"
              "      --no-seed         do not look for the seed the listing was made at\n"
              "  -q, --quiet           do not say what was written where\n"
              "  -h, --help            show this help and exit\n"
              "  -V, --version         show the version and exit\n"
              "\n"
              "Writes sector-N.svg for every sector, overview.svg and index.html into DIR, and says\n"
              "so on standard error. Exit status: 0 done, 1 listing refused or files not written,\n"
              "2 wrong command line.\n");
    const testing::RunResult version = runMap({"--version"}, folder.path);
    EXPECT_EQ(version.exitStatus, 0);
    // Checks the program name and the space after it, and leaves the version number open so that a
    // release does not break the test.
    EXPECT_EQ(version.output.rfind("korvanth-map ", 0), 0u);

    // There is no file q in the empty folder, yet the status is 2 and not 1: the command line is
    // judged before the listing is opened.
    const testing::RunResult wrong = runMap({"--numbering", "spiral", "q"}, folder.path);
    EXPECT_EQ(wrong.exitStatus, 2);
    EXPECT_EQ(wrong.output, "");
    EXPECT_EQ(wrong.errors,
              "korvanth-map: --numbering takes rows or columns, not \"spiral\" (see korvanth-map --help)\n");
}

// All that was asked for is the text: when it cannot be written, that is no success.
TEST(MapProgram, HelpOrVersionThatCannotBeWrittenIsAFailure) {
    // /dev/full is a Linux device on which a write fails as if the disk were full; systems without
    // it skip the test.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to write help and version into";
    TempFolder folder;
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        testing::Launch launch;
        launch.command = {KORVANTH_MAP_BINARY, option};
        launch.folder = folder.path;
        // Sends the program's standard output into the device, while standard error is still
        // captured for the message checked below.
        launch.outputFile = "/dev/full";
        const testing::RunResult result = testing::run(launch);
        EXPECT_EQ(result.exitStatus, 1);
        // The last part is the system's own text for the error, so the program has to report the
        // real cause and not just that writing failed.
        EXPECT_EQ(result.errors, "korvanth-map: standard output: No space left on device\n");
    }
}

}  // namespace
}  // namespace korvanth
