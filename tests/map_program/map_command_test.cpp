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

MapOptions listing(const std::string& path) {
    MapOptions options;
    options.listingPath = path;
    return options;
}

MapOptions with(MapOptions options, void (*change)(MapOptions&)) {
    change(options);
    return options;
}

TEST(MapCommandLine, CommandLinesThatAreAccepted) {
    const MapOptions everything = with(listing("q"), [](MapOptions& o) {
        o.outputFolder = "out";
        o.numbering = HexNumbering::Columns;
        o.labels = HexLabels::Numbers;
        o.csv = o.json = o.quiet = true;
    });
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
    };
    for (const Accepted& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) line += " " + argument;
        SCOPED_TRACE(line);
        const OptionsParse parse = parseMapOptions(c.arguments);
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
    }
}

TEST(MapCommandLine, CommandLinesThatAreRefused) {
    struct Refused {
        std::vector<std::string> arguments;
        std::string error;
    };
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
        {{"q", "--output"}, "--output DIR: the value is missing"},
        {{"--output=", "q"}, "--output takes a folder name, not \"\""},
        {{"-o", "", "q"}, "--output takes a folder name, not \"\""},
        {{"a", "b"}, "more than one listing named: a and b"},
        {{"a", "--", "b"}, "more than one listing named: a and b"},
        {{"-"}, "a listing from standard input (-) needs --output DIR"},
    };
    for (const Refused& c : cases) {
        const OptionsParse parse = parseMapOptions(c.arguments);
        EXPECT_FALSE(parse.ok) << c.error;
        EXPECT_EQ(parse.error, c.error);
    }
}

}  // namespace
}  // namespace korvanth
