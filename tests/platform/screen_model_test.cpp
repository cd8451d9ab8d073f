/*
 * Drives the in-memory screen through screenWrite, screenClear and endLine, then reads it back by
 * row text, by cell and by cursor position. Rows and columns count from 1. The cursor and the
 * current colours are plain fields that the tests set directly, and they steer whatever is
 * written, cleared or scrolled afterwards. Text scrolls within rows 1 to 24, while row 25 keeps
 * its place.
 */
#include "platform/screen_model.h"

#include <gtest/gtest.h>

#include <string>

namespace korvanth {
namespace {

// The text must not be longer than a row: the subtraction is unsigned, so a longer one would ask
// for an enormous string and throw.
std::string padded(const std::string& text) { return text + std::string(screenColumns - text.size(), ' '); }

TEST(ScreenModelWrap, FullRowThenLineEndLeavesNoEmptyRow) {
    ScreenModel screen;
    // After 80 characters the cursor is still on row 1, so the line end moves it to row 2. Had the
    // 80th character wrapped at once, "next" would land on row 3 below an empty row.
    screenWrite(screen, std::string(80, 'a') + "\r\nnext");
    EXPECT_EQ(screenRowText(screen, 1), std::string(80, 'a'));
    EXPECT_EQ(screenRowText(screen, 2), padded("next"));
    EXPECT_EQ(screen.cursorRow, 2);
    EXPECT_EQ(screen.cursorColumn, 5);
}

TEST(ScreenModelWrap, CursorWaitsAtColumn81UntilTheNextCharacter) {
    ScreenModel screen;
    screenWrite(screen, std::string(80, 'a'));
    EXPECT_EQ(screen.cursorRow, 1);
    EXPECT_EQ(screen.cursorColumn, 81);
    screenWrite(screen, "b");
    EXPECT_EQ(screenRowText(screen, 2), padded("b"));
    EXPECT_EQ(screen.cursorRow, 2);
    EXPECT_EQ(screen.cursorColumn, 2);
}

TEST(ScreenModelWrap, CarriageReturnAloneGoesBackOnTheSameRow) {
    ScreenModel screen;
    screenWrite(screen, "abc\rX");
    EXPECT_EQ(screenRowText(screen, 1), padded("Xbc"));
}

TEST(ScreenModelScroll, LineEndOnRow24ScrollsTheTextAreaOnly) {
    ScreenModel screen;
    for (int row = 1; row <= textAreaRows; ++row) {
        screenWrite(screen, "row " + std::to_string(row));
        // No line end after the last row, because it would scroll the area before the step under
        // test.
        if (row < textAreaRows) {
            screenWrite(screen, "\r\n");
        }
    }
    // Set through the cell, since writing text would not reach row 25.
    cellAt(screen, 25, 1).character = 'Z';
    screenWrite(screen, "\r\nnew");
    EXPECT_EQ(screenRowText(screen, 1), padded("row 2"));
    EXPECT_EQ(screenRowText(screen, 23), padded("row 24"));
    EXPECT_EQ(screenRowText(screen, 24), padded("new"));
    EXPECT_EQ(screenRowText(screen, 25), padded("Z"));
    EXPECT_EQ(screen.cursorRow, 24);
}

TEST(ScreenModelScroll, WrapOnRow24ScrollsToo) {
    ScreenModel screen;
    screen.cursorRow = 24;
    screenWrite(screen, std::string(80, 'a') + "b");
    EXPECT_EQ(screenRowText(screen, 23), std::string(80, 'a'));
    EXPECT_EQ(screenRowText(screen, 24), padded("b"));
}

TEST(ScreenModelColours, ClearBlanksAllRowsInTheCurrentBackground) {
    ScreenModel screen;
    screenWrite(screen, "text");
    screen.cursorRow = 25;
    screen.foreground = 0;
    screen.background = 7;
    screenClear(screen);
    EXPECT_EQ(screen.cursorRow, 1);
    EXPECT_EQ(screen.cursorColumn, 1);
    for (int row = 1; row <= screenRows; ++row) {
        EXPECT_EQ(screenRowText(screen, row), std::string(80, ' ')) << "row " << row;
        for (int column = 1; column <= screenColumns; ++column) {
            // ASSERT stops at the first wrong cell instead of reporting up to a whole screen of
            // them.
            ASSERT_EQ(cellAt(screen, row, column).background, 7) << row << "," << column;
        }
    }
}

TEST(ScreenModelColours, WrittenCellsKeepTheColoursOfTheirTime) {
    ScreenModel screen;
    screen.foreground = 0;
    screen.background = 7;
    screenWrite(screen, "a");
    screen.foreground = 7;
    screen.background = 0;
    screenWrite(screen, "b");
    EXPECT_EQ(cellAt(screen, 1, 1).foreground, 0);
    EXPECT_EQ(cellAt(screen, 1, 1).background, 7);
    EXPECT_EQ(cellAt(screen, 1, 2).foreground, 7);
    EXPECT_EQ(cellAt(screen, 1, 2).background, 0);
    // The cell after the "b" was not written, so the earlier colour changes must not have touched
    // it.
    EXPECT_EQ(cellAt(screen, 1, 3).background, defaultColour);
}

TEST(ScreenModelColours, ScrolledInRowTakesTheCurrentBackground) {
    ScreenModel screen;
    screen.cursorRow = 24;
    screen.background = 7;
    endLine(screen);
    EXPECT_EQ(cellAt(screen, 24, 40).background, 7);
    EXPECT_EQ(cellAt(screen, 23, 40).background, defaultColour);
}

}  // namespace
}  // namespace korvanth
