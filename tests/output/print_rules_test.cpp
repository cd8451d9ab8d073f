#include "output/print_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace korvanth {
namespace {

std::string blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }
std::string filler(int count) { return std::string(static_cast<std::size_t>(count), 'x'); }

// One destination with the column already moved on by a text of `column - 1`
// characters, and the bytes of that text dropped, so that each case sees only its own.
PrintState stateAtColumn(PrintRules rules, int column) {
    PrintState state{rules};
    std::string ignored;
    printText(state, filler(column - 1), ignored);
    return state;
}

struct FitCase {
    const char* name;
    PrintRules rules;
    int column;
    bool isNumber;
    int textLength;  // for a text item
    float value;     // for a number item
    std::string expected;
    int columnAfter;
};

class FitRuleTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitRuleTest, BreaksOnlyWhenTheItemDoesNotFit) {
    const FitCase& c = GetParam();
    PrintState state = stateAtColumn(c.rules, c.column);
    std::string out;
    if (c.isNumber) {
        printNumber(state, c.value, out);
    } else {
        printText(state, filler(c.textLength), out);
    }
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(state.printColumn, c.columnAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, FitRuleTest,
    ::testing::Values(
        FitCase{"ConsoleTextFills", consoleScreenRules, 71, false, 10, 0.0f, filler(10), 81},
        FitCase{"ConsoleTextOneMore", consoleScreenRules, 71, false, 11, 0.0f, "\r\n" + filler(11), 12},
        FitCase{"ConsoleTenWithFiveLeft", consoleScreenRules, 76, false, 10, 0.0f, "\r\n" + filler(10), 11},
        FitCase{"ConsoleNumberFills", consoleScreenRules, 77, true, 0, 12.0f, " 12 ", 81},
        FitCase{"ConsoleNumberOneMore", consoleScreenRules, 77, true, 0, 123.0f, "\r\n 123 ", 6},
        FitCase{"ConsoleWaitingCursor", consoleScreenRules, 81, false, 1, 0.0f, "\r\nx", 2},
        FitCase{"StreamTextOneMore", consoleStreamRules, 71, false, 11, 0.0f, "\r\n" + filler(11), 12},
        FitCase{"StreamBeyondWidth", consoleStreamRules, 90, false, 1, 0.0f, "\r\nx", 2},
        FitCase{"PrinterTextFills", printerRules, 71, false, 10, 0.0f, filler(10) + "\r\n", 1},
        FitCase{"PrinterTextOneMore", printerRules, 71, false, 11, 0.0f, "\r\n" + filler(11), 12},
        FitCase{"PrinterNumberFills", printerRules, 77, true, 0, 12.0f, " 12 \r\n", 1},
        FitCase{"PrinterNumberOneMore", printerRules, 77, true, 0, 123.0f, "\r\n 123 ", 6},
        FitCase{"DiscTenWithFiveLeft", discFileRules, 76, false, 10, 0.0f, filler(10), 86},
        FitCase{"DiscFarBeyondEighty", discFileRules, 200, true, 0, 123.0f, " 123 ", 205},
        // Longer than the width: a fresh line, then only the device breaks it.
        FitCase{"ConsoleLongText", consoleScreenRules, 1, false, 85, 0.0f, filler(85), 6},
        FitCase{"StreamLongText", consoleStreamRules, 1, false, 85, 0.0f, filler(85), 86},
        FitCase{"PrinterLongText", printerRules, 1, false, 85, 0.0f, filler(80) + "\r\n" + filler(5), 6},
        FitCase{"PrinterLongTextMidLine", printerRules, 3, false, 85, 0.0f,
                "\r\n" + filler(80) + "\r\n" + filler(5), 6},
        // An empty text never breaks a line, not even at a waiting cursor.
        FitCase{"ConsoleEmptyAtWait", consoleScreenRules, 81, false, 0, 0.0f, "", 81},
        FitCase{"StreamEmptyBeyondWidth", consoleStreamRules, 90, false, 0, 0.0f, "", 90},
        FitCase{"PrinterEmptyAtEnd", printerRules, 80, false, 0, 0.0f, "", 80}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

struct LineEndCase {
    const char* name;
    PrintRules rules;
    std::string expected;
};

class FullLineTest : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(FullLineTest, EightyCharactersThenLineEnd) {
    PrintState state{GetParam().rules};
    std::string out;
    printText(state, filler(80), out);
    endLine(state, out);
    printText(state, "y", out);
    EXPECT_EQ(out, GetParam().expected);
    EXPECT_EQ(state.printColumn, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, FullLineTest,
    ::testing::Values(LineEndCase{"ConsoleScreen", consoleScreenRules, filler(80) + "\r\ny"},
                      LineEndCase{"ConsoleStream", consoleStreamRules, filler(80) + "\r\ny"},
                      LineEndCase{"Disc", discFileRules, filler(80) + "\r\ny"},
                      // The printer has already ended the line, so this one is empty.
                      LineEndCase{"Printer", printerRules, filler(80) + "\r\n\r\ny"}),
    [](const ::testing::TestParamInfo<LineEndCase>& info) { return std::string(info.param.name); });

TEST(ConsoleCursorWrap, FieldAtWaitingCursorMovesOnWithoutBytes) {
    PrintState state = stateAtColumn(consoleScreenRules, 81);
    std::string out;
    beginNumericField(state);
    printNumber(state, 7.0f, out);
    EXPECT_EQ(out, "        7");
    EXPECT_EQ(state.printColumn, 10);
}

struct TabCase {
    const char* name;
    PrintRules rules;
    int column;
    std::int16_t target;
    std::string expected;
    int columnAfter;
};

class TabTest : public ::testing::TestWithParam<TabCase> {};

TEST_P(TabTest, MovesToTargetColumn) {
    const TabCase& c = GetParam();
    PrintState state = stateAtColumn(c.rules, c.column);
    std::string out;
    tabTo(state, c.target, out);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(state.printColumn, c.columnAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, TabTest,
    ::testing::Values(TabCase{"FifteenFromStart", discFileRules, 1, 15, blanks(14), 15},
                      TabCase{"FifteenAtFifteen", discFileRules, 15, 15, "", 15},
                      TabCase{"FifteenAtSixteen", discFileRules, 16, 15, "\r\n" + blanks(14), 15},
                      TabCase{"FifteenAtTwenty", consoleScreenRules, 20, 15, "\r\n" + blanks(14), 15},
                      TabCase{"ZeroAtStart", consoleScreenRules, 1, 0, "", 1},
                      TabCase{"OneAtStart", consoleScreenRules, 1, 1, "", 1},
                      TabCase{"ZeroMidLine", printerRules, 5, 0, "\r\n", 1},
                      TabCase{"NegativeMeansOne", discFileRules, 1, -3, "", 1},
                      TabCase{"DiscModulus", discFileRules, 1, 300, blanks(44), 45},
                      TabCase{"ConsoleModulus", consoleScreenRules, 1, 300, blanks(59), 60},
                      TabCase{"PrinterEightyOneIsOne", printerRules, 1, 81, "", 1},
                      TabCase{"PrinterEighty", printerRules, 1, 80, blanks(79), 80},
                      TabCase{"AtWaitingCursor", consoleScreenRules, 81, 10, "\r\n" + blanks(9), 10},
                      TabCase{"DiscLargest", discFileRules, 1, 32767, blanks(126), 127}),
    [](const ::testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

TEST(PrintStatement, ListingTotalLine) {
    PrintState state{discFileRules};
    std::string out;
    tabTo(state, 15, out);
    printText(state, "", out);
    printText(state, "Single Systems   ", out);
    printNumber(state, 57.0f, out);
    endLine(state, out);
    EXPECT_EQ(out, blanks(14) + "Single Systems   " + " 57 " + "\r\n");
}

TEST(PrintStatement, EmptyTextThenLineEndIsAnEmptyLine) {
    PrintState state{printerRules};
    std::string out;
    printText(state, "", out);
    EXPECT_EQ(out, "");
    endLine(state, out);
    EXPECT_EQ(out, "\r\n");
}

TEST(PrintStatement, SystemLineFieldsThenPlainNumbersAgain) {
    for (const PrintRules rules : {discFileRules, printerRules, consoleScreenRules}) {
        PrintState state{rules};
        std::string out;
        tabTo(state, 10, out);
        printText(state, "", out);
        beginNumericField(state);
        for (const float value : {1024.0f, 17.0f, 3.0f, 12.5f, 4.0f, 0.0f, 0.0f})
            printNumber(state, value, out);
        EXPECT_EQ(state.printColumn, 73);
        endLine(state, out);
        EXPECT_EQ(out, blanks(9) + "     1024" + "       17" + "        3" + "       13" + "        4" +
                           "        0" + "        0" + "\r\n");

        out.clear();
        printNumber(state, 57.0f, out);
        printNumber(state, -3.0f, out);
        endLine(state, out);
        EXPECT_EQ(out, " 57 -3 \r\n");
    }
}

TEST(PrintStatement, OverlongFieldIsNotFittedButWrapsOnThePrinter) {
    PrintState state = stateAtColumn(printerRules, 75);
    std::string out;
    beginNumericField(state);
    printNumber(state, 1000000000.0f, out);
    // Six columns are left for eleven characters: no break before the field, only
    // the printer's own at column 80.
    EXPECT_EQ(out, "%10000\r\n00000");
    EXPECT_EQ(state.printColumn, 6);
}

// A statement laid out in advance prints as it stands only from the first column and
// short of the printer's last one.
TEST(LaidOutLines, TakenOnlyWhereNoRuleOfTheLineCanAct) {
    struct Case {
        PrintRules rules;
        int column;
        int characters;
        bool taken;
    };
    for (const Case& c : {Case{discFileRules, 1, 300, true}, Case{printerRules, 1, 79, true},
                          Case{printerRules, 1, 80, false}, Case{printerRules, 2, 10, false},
                          Case{discFileRules, 5, 10, false}}) {
        PrintState state = stateAtColumn(c.rules, c.column);
        beginNumericField(state);
        EXPECT_EQ(takesLaidOutLine(state, filler(c.characters) + "\r\n"), c.taken)
            << c.characters << " characters from column " << c.column;
        EXPECT_EQ(state.numericField, !c.taken);
        EXPECT_EQ(state.printColumn, c.column);
    }
    PrintState state{discFileRules};
    EXPECT_FALSE(takesLaidOutLine(state, "no line end"));
}

}  // namespace
}  // namespace korvanth
