/*
 * Checks how parseMapOptions turns a list of arguments, given without the program's name, into
 * either a set of options or one error text. Two tables drive the tests: the accepted command
 * lines state the options they lead to, the refused ones the exact message. Expected options start
 * from a default MapOptions in which only the differences are set, so the cases also fix the
 * defaults. Options are compared field by field, so a field added to MapOptions stays unchecked
 * until the loop compares it as well.
 */
#include "map_program/map_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvanth {
namespace {

struct Accepted {
    std::vector<std::string> arguments;
    MapOptions expected;
};

// Default options with nothing but the path set. A case that expects just this says that its
// arguments change nothing else: --labels both and --numbering rows name the defaults.
MapOptions listing(const std::string& path) {
    MapOptions options;
    options.listingPath = path;
    return options;
}

// Takes the options by value, so the caller's stay as they were and the changed copy is returned.
// The change is a plain function pointer, which a lambda converts to only if it captures nothing.
MapOptions with(MapOptions options, void (*change)(MapOptions&)) {
    change(options);
    return options;
}

TEST(MapCommandLine, CommandLinesThatAreAccepted) {
    // Shared by two command lines that spell the same wishes differently: short options and
    // separate values with the listing last, then long options with equals signs and the listing
    // first.
    const MapOptions everything = with(listing("q"), [](MapOptions& o) {
        o.outputFolder = "out";
        o.numbering = HexNumbering::Columns;
        o.labels = HexLabels::Numbers;
        o.csv = o.json = o.quiet = true;
    });
    // After -- an argument is a listing even if it begins with a dash, so -b is a file name. An
    // option that needs a value takes the next argument whatever it looks like: -o --csv names a
    // folder and leaves csv off. Long names may be shortened, as in --out and --num, and short
    // ones joined, as in -hV or -oout. Help and version need no listing.
    const std::vector<Accepted> cases{
        {{"q"}, listing("q")},
        {{"--csv", "--json", "-o", "out", "--numbering", "columns", "--labels", "numbers", "-q", "q"},
         everything},
        {{"q", "--output=out", "--numbering=columns", "--labels=numbers", "--json", "--csv", "--quiet"},
         everything},
        {{"--labels", "ccrr", "q"},
         with(listing("q"), [](MapOptions& o) { o.labels = HexLabels::Coordinates; })},
        {{"--labels", "both", "q"}, listing("q")},
        {{"--numbering", "rows", "q"}, listing("q")},
        {{"-o", "out", "-"}, with(listing("-"), [](MapOptions& o) { o.outputFolder = "out"; })},
        {{"--", "-b"}, listing("-b")},
        {{"-o", "--csv", "q"}, with(listing("q"), [](MapOptions& o) { o.outputFolder = "--csv"; })},
        {{"-oout", "q"}, with(listing("q"), [](MapOptions& o) { o.outputFolder = "out"; })},
        {{"--out", "d", "--num", "columns", "q"},
         with(listing("q"),
              [](MapOptions& o) {
                  o.outputFolder = "d";
                  o.numbering = HexNumbering::Columns;
              })},
        {{"-h"}, with({}, [](MapOptions& o) { o.help = true; })},
        {{"--help", "q"}, with(listing("q"), [](MapOptions& o) { o.help = true; })},
        {{"-V"}, with({}, [](MapOptions& o) { o.version = true; })},
        {{"-hV"}, with({}, [](MapOptions& o) { o.help = o.version = true; })},
        {{"--png", "q"}, with(listing("q"), [](MapOptions& o) { o.png = true; })},
        {{"--png", "--hex-pixels", "70", "q"},
         with(listing("q"),
              [](MapOptions& o) {
                  o.png = true;
                  o.hexPixels = 70;
              })},
        {{"--hex-pixels=10", "--png", "q"},
         with(listing("q"),
              [](MapOptions& o) {
                  // 10 and 200 are the ends of the range and both still accepted; 9 and 201 are
                  // among the refused lines.
                  o.png = true;
                  o.hexPixels = 10;
              })},
        {{"--png", "--hex-pixels", "200", "q"},
         with(listing("q"),
              [](MapOptions& o) {
                  o.png = true;
                  o.hexPixels = 200;
              })},
        {{"--campaign", "c.json", "--player", "Ada", "q"},
         with(listing("q"),
              [](MapOptions& o) {
                  o.campaignPath = "c.json";
                  o.player = "Ada";
              })},
        {{"--campaign", "c.json", "--player", "Ada", "--pdf", "--pages", "overview,1", "q"},
         with(listing("q"),
              [](MapOptions& o) {
                  o.campaignPath = "c.json";
                  o.player = "Ada";
                  o.pdf = true;
                  o.pages = {{PageKind::Overview, 0, -1}, {PageKind::Sector, 1, -1}};
              })},
        {{"--pdf", "--paper", "letter", "q"},
         with(listing("q"),
              [](MapOptions& o) {
                  o.pdf = true;
                  o.paper = letterPaper;
              })},
        {{"--pdf", "--pages", "overview,totals,2,2:F,3:*,4:p", "q"},
         with(listing("q"),
              [](MapOptions& o) {
                  o.pdf = true;
                  // Pages keep the order in which they were given. Subsector letters count from A
                  // as 0, so F is 5 and P is 15, and a small p does as well. A star stays a Sector
                  // page and is marked with allSubsectors, while -1 stands where no subsector was
                  // named.
                  o.pages = {{PageKind::Overview, 0, -1},
                             {PageKind::Totals, 0, -1},
                             {PageKind::Sector, 2, -1},
                             {PageKind::Subsector, 2, 5},
                             {PageKind::Sector, 3, allSubsectors},
                             {PageKind::Subsector, 4, 15}};
              })},
    };
    for (const Accepted& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) line += " " + argument;
        SCOPED_TRACE(line);
        const OptionsParse parse = parseMapOptions(c.arguments);
        // A refused line has no options worth comparing, so the test ends here and the remaining
        // cases do not run.
        ASSERT_TRUE(parse.ok) << parse.error;
        EXPECT_EQ(parse.options.listingPath, c.expected.listingPath);
        EXPECT_EQ(parse.options.outputFolder, c.expected.outputFolder);
        EXPECT_EQ(parse.options.numbering, c.expected.numbering);
        EXPECT_EQ(parse.options.labels, c.expected.labels);
        EXPECT_EQ(parse.options.quiet, c.expected.quiet);
        EXPECT_EQ(parse.options.csv, c.expected.csv);
        EXPECT_EQ(parse.options.json, c.expected.json);
        EXPECT_EQ(parse.options.help, c.expected.help);
        EXPECT_EQ(parse.options.version, c.expected.version);
        EXPECT_EQ(parse.options.png, c.expected.png);
        EXPECT_EQ(parse.options.hexPixels, c.expected.hexPixels);
        EXPECT_EQ(parse.options.pdf, c.expected.pdf);
        // Papers are compared by name only; a difference in other fields of the paper would not be
        // seen here.
        EXPECT_EQ(parse.options.paper.name, c.expected.paper.name);
        EXPECT_EQ(parse.options.campaignPath, c.expected.campaignPath);
        EXPECT_EQ(parse.options.player, c.expected.player);
        // The loop below indexes both lists by the expected length, so a shorter result would be
        // read past its end without this stop.
        ASSERT_EQ(parse.options.pages.size(), c.expected.pages.size());
        for (std::size_t index = 0; index < c.expected.pages.size(); ++index) {
            EXPECT_EQ(parse.options.pages[index].kind, c.expected.pages[index].kind) << index;
            EXPECT_EQ(parse.options.pages[index].sectorNumber, c.expected.pages[index].sectorNumber) << index;
            EXPECT_EQ(parse.options.pages[index].subsector, c.expected.pages[index].subsector) << index;
        }
    }
}

TEST(MapCommandLine, CommandLinesThatAreRefused) {
    struct Refused {
        std::vector<std::string> arguments;
        std::string error;
    };
    // A message names only the part at fault: --frob=1 is reported without its value, and -hx as
    // -x although h is known. A missing value is reported under the long name, so -o gives
    // --output DIR. An empty value counts as given and gets a message of its own. A number too
    // large for an integer is refused like any other outside the range, and -5 is read as a value,
    // not as an option. --pages needs --pdf even when --png is there.
    const std::vector<Refused> cases{
        {{}, "no listing named"},
        {{"--csv"}, "no listing named"},
        {{"--frobnicate", "q"}, "unknown option --frobnicate"},
        {{"--frob=1", "q"}, "unknown option --frob"},
        {{"-x", "q"}, "unknown option -x"},
        {{"-hx", "q"}, "unknown option -x"},
        {{"--csv=yes", "q"}, "--csv takes no value"},
        {{"--numbering", "spiral", "q"}, "--numbering takes rows or columns, not \"spiral\""},
        {{"q", "--numbering"}, "--numbering rows|columns: the value is missing"},
        {{"--labels", "dots", "q"}, "--labels takes numbers, ccrr or both, not \"dots\""},
        {{"q", "--labels"}, "--labels numbers|ccrr|both: the value is missing"},
        {{"q", "-o"}, "--output DIR: the value is missing"},
        {{"--player", "Ada", "q"}, "--player needs --campaign"},
        {{"--campaign", "", "q"}, "--campaign takes a file name, not \"\""},
        {{"--campaign", "c.json", "--player", "", "q"}, "--player takes a player's name, not \"\""},
        {{"q", "--output"}, "--output DIR: the value is missing"},
        {{"--output=", "q"}, "--output takes a folder name, not \"\""},
        {{"-o", "", "q"}, "--output takes a folder name, not \"\""},
        {{"a", "b"}, "more than one listing named: a and b"},
        {{"a", "--", "b"}, "more than one listing named: a and b"},
        {{"-"}, "a listing from standard input (-) needs --output DIR"},
        {{"--png", "--hex-pixels", "0", "q"},
         "--hex-pixels takes a number of pixels from 10 to 200, not \"0\""},
        {{"--png", "--hex-pixels", "9", "q"},
         "--hex-pixels takes a number of pixels from 10 to 200, not \"9\""},
        {{"--png", "--hex-pixels", "201", "q"},
         "--hex-pixels takes a number of pixels from 10 to 200, not \"201\""},
        {{"--png", "--hex-pixels", "99999999999999999999", "q"},
         "--hex-pixels takes a number of pixels from 10 to 200, not \"99999999999999999999\""},
        {{"--png", "--hex-pixels", "7a", "q"},
         "--hex-pixels takes a number of pixels from 10 to 200, not \"7a\""},
        {{"--png", "--hex-pixels=", "q"}, "--hex-pixels takes a number of pixels from 10 to 200, not \"\""},
        {{"--png", "--hex-pixels", "-5", "q"},
         "--hex-pixels takes a number of pixels from 10 to 200, not \"-5\""},
        {{"--pdf", "--paper", "a5", "q"}, "--paper takes a4 or letter, not \"a5\""},
        {{"--pdf", "--paper", "A4", "q"}, "--paper takes a4 or letter, not \"A4\""},
        {{"--pdf", "--pages", "2:Q", "q"},
         "--pages takes pages such as overview,totals,2,2:F,3:*, not \"2:Q\""},
        {{"--pdf", "--pages", "10", "q"},
         "--pages takes pages such as overview,totals,2,2:F,3:*, not \"10\""},
        {{"--pdf", "--pages", "0", "q"}, "--pages takes pages such as overview,totals,2,2:F,3:*, not \"0\""},
        {{"--pdf", "--pages", "2,", "q"},
         "--pages takes pages such as overview,totals,2,2:F,3:*, not \"2,\""},
        {{"--pdf", "--pages", ",2", "q"},
         "--pages takes pages such as overview,totals,2,2:F,3:*, not \",2\""},
        {{"--pdf", "--pages", "2:", "q"},
         "--pages takes pages such as overview,totals,2,2:F,3:*, not \"2:\""},
        {{"--pdf", "--pages", "2:AB", "q"},
         "--pages takes pages such as overview,totals,2,2:F,3:*, not \"2:AB\""},
        {{"--pdf", "--pages", "Overview", "q"},
         "--pages takes pages such as overview,totals,2,2:F,3:*, not \"Overview\""},
        {{"--pdf", "--pages=", "q"}, "--pages takes pages such as overview,totals,2,2:F,3:*, not \"\""},
        {{"--pages", "2", "q"}, "--pages needs --pdf"},
        {{"--png", "--pages", "2", "q"}, "--pages needs --pdf"},
        {{"--paper", "letter", "q"}, "--paper needs --pdf"},
        {{"--hex-pixels", "70", "--pdf", "q"}, "--hex-pixels needs --png"},
        {{"--campaign", "c.json", "--player", "Ada", "--pdf", "--pages", "overview,totals", "q"},
         "--pages totals: a player's map has no totals"},
    };
    for (const Refused& c : cases) {
        const OptionsParse parse = parseMapOptions(c.arguments);
        EXPECT_FALSE(parse.ok) << c.error;
        // The text has to match in full, so rewording a message in the parser means changing it
        // here too.
        EXPECT_EQ(parse.error, c.error);
    }
}

}  // namespace
}  // namespace korvanth
