#include "output/line_printer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "output/channel_print.h"
#include "output/print_rules.h"
#include "support/scripted_devices.h"
#include "support/temp_folder.h"

namespace korvanth {
namespace {

// Lines of up to six items; an empty text prints nothing, on either path.
using Line = std::array<LineItem, 6>;

const std::string longName(150, 'w');
const std::string lastColumnText(78, 'x');
const std::string nearlyTheRoom(120, 'n');

// Lines the listing writes, and lines that one rule or another acts inside: numbers
// beyond the short ones, lines longer than a laid-out line's room, one reaching the
// printer's last column, tabs backwards, beyond the tab modulus and below the first
// column.
const std::vector<Line> lines{
    Line{tabItem(systemColumn), numericFieldItem(), valueItem(1023), valueItem(57), valueItem(2),
         valueItem(1024)},
    Line{tabItem(terrainColumn), valueItem(4), textItem(blanks(terrainNameGap)), textItem("Wormhole")},
    Line{tabItem(labelColumn), textItem("Quadrant  "), valueItem(9999999), textItem(" "),
         valueItem(10000000)},
    Line{tabItem(labelColumn), valueItem(-3), valueItem(-0.0f), valueItem(12.5f), valueItem(1e30f),
         valueItem(NAN)},
    Line{tabItem(systemColumn), numericFieldItem(), valueItem(9999999.0f), valueItem(1e9f), valueItem(-0.4f),
         valueItem(INFINITY)},
    Line{textItem(longName)},
    Line{tabItem(2), textItem(lastColumnText), valueItem(1)},
    Line{tabItem(2), textItem(lastColumnText)},
    Line{textItem("abcdefghijklmnopqrst"), tabItem(5), textItem("after")},
    Line{textItem(nearlyTheRoom), valueItem(5)},
    Line{tabItem(100), textItem("far")},
    Line{tabItem(300), textItem("beyond the disc file's modulus")},
    Line{tabItem(0), textItem("first"), tabItem(-4), tabItem(6), textItem("sixth")},
    Line{textItem("")},
};

// What the print rules themselves make of the items, one by one.
void printThroughRules(PrintState& state, const Line& line, std::string& out) {
    for (const LineItem& item : line) {
        switch (item.kind) {
            case LineItemKind::Tab:
                tabTo(state, item.column, out);
                break;
            case LineItemKind::Text:
                printText(state, item.text, out);
                break;
            case LineItemKind::Number:
                printNumber(state, item.value, out);
                break;
            case LineItemKind::NumericField:
                beginNumericField(state);
                break;
        }
    }
    endLine(state, out);
}

// Every line is printed as the print rules print its items, on both destinations, from
// the first column and from further in, and across the disc file's held-back room as it
// fills and is written out again and again.
TEST(LinePrinter, PrintsEveryLineAsThePrintRulesPrintItsItems) {
    for (const Destination destination : {Destination::DiscFile, Destination::Printer}) {
        testing::TempFolder folder;
        testing::ScriptedDevices devices;
        const std::string file = folder.file(destination == Destination::DiscFile ? "quad.dat" : "printer");
        if (destination == Destination::Printer) devices.printTo(file);
        OutputChannel channel{devices};
        openChannel(channel, destination, file);
        PrintState state{destination == Destination::DiscFile ? discFileRules : printerRules};
        std::string expected;
        for (int round = 0; round < 400; ++round) {
            for (const Line& line : lines) {
                printLine(channel, line);
                printThroughRules(state, line, expected);
            }
            printText(channel, "from further in ");
            printText(state, "from further in ", expected);
            printLine(channel, lines[round % lines.size()]);
            printThroughRules(state, lines[round % lines.size()], expected);
        }
        closeChannel(channel);
        ASSERT_GT(expected.size(), 3u * 64 * 1024);
        EXPECT_EQ(testing::readWholeFile(file), expected)
            << (destination == Destination::Printer ? "printer" : "disc");
    }
}

// What makes a template impossible leaves the line to printLine: a tab or a number after
// the numbers, a text among them, a head or a tail beyond its room, a line that would not
// fit the room, no numbers where they are said to be.
TEST(LinePrinter, MakesNoTemplateWhereTheTailWouldMoveWithTheNumbers) {
    const std::string longTail(templateTailRoom, 't');
    const std::string longHead(templateHeadRoom + 1, 'h');
    const std::string tailBeyondTheRoom(20, 'r');
    struct Unfit {
        std::array<LineItem, 10> items;
        std::size_t firstNumber;
        std::size_t numberCount;
    };
    const auto number = valueItem(1);
    const std::vector<Unfit> unfit{
        {{tabItem(5), number, tabItem(20)}, 1, 1},
        {{tabItem(5), number, number}, 1, 1},
        {{tabItem(5), number, textItem("between"), number}, 1, 3},
        {{tabItem(5), number, textItem(longTail)}, 1, 1},
        {{textItem(longHead), number, textItem("")}, 1, 1},
        {{tabItem(5), textItem("no number"), textItem("")}, 1, 1},
        {{tabItem(5), number, textItem("")}, 1, 0},
        {{tabItem(5), number, textItem("")}, 9, 2},
        {{tabItem(5), number, number, number, number, number, number, number, number, number}, 1, 9},
        {{tabItem(20), number, number, number, number, number, number, number, number,
          textItem(tailBeyondTheRoom)},
         1,
         8},
        {{tabItem(300), number, textItem("")}, 1, 1},
    };
    for (const Unfit& line : unfit) {
        EXPECT_EQ(makeLineTemplate(line.items, line.firstNumber, line.numberCount, discFileRules.tabModulus)
                      .tabModulus,
                  0)
            << &line - unfit.data();
    }
    const LineTemplate made = makeLineTemplate(
        std::array{tabItem(5), numericFieldItem(), valueItem(1), valueItem(2), textItem("end")}, 2, 2, 255);
    EXPECT_EQ(made.tabModulus, 255);
    EXPECT_TRUE(made.inField);
    EXPECT_EQ(made.numberCount, 2);
    EXPECT_EQ(std::string(made.head.data(), made.headSize), "    ");
    EXPECT_EQ(std::string(made.tail.data(), made.tailSize), "end\r\n");
}

}  // namespace
}  // namespace korvanth
